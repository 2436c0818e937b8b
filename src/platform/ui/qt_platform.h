#pragma once
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

namespace qv {

// Message boxes captioned "Quorvanta" over the window the user works in (MessageOpener).
class QtNotifier final : public Notifier {
public:
    void ShowMessage(const std::string& text, MessageKind kind) override;
    bool AskYesNo(const std::string& text, bool defaultAnswer) override;
    void Beep() override;
    void ReportAssertion(const std::string& text) override;
};

class QtClipboard final : public Clipboard {
public:
    std::string GetText() override;
    void SetText(const std::string& text) override;
    bool HasText() override;
    void SetImage(const ClipboardImage& image) override;
    ClipboardImage GetImage() override;
    void SetData(const std::string& mimeType, const std::vector<std::uint8_t>& data) override;
    void SetContent(const ClipboardContent& content) override;
};

class QtEventPump final : public EventPump {
public:
    void ProcessMessages() override;
    void WaitWhile(const std::function<bool()>& waiting) override;
    bool Terminating() const override;
};

// Installs the Qt forms of the seams (the process runner too); a QApplication must exist.
// When headless is true (command-line conversion) the notifier stays headless.
void InstallQtPlatform(bool headless);

} // namespace qv
