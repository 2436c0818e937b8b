#pragma once
#include "platform/message_kind.h"

#include <string>
#include <vector>

namespace qv {

// Message boxes, questions, beeps and assertion reports. Logic code talks to
// the user only through this. Message boxes are captioned "Quorvanta".
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) = 0;
    // Yes/no question; the headless form answers defaultAnswer.
    virtual bool AskYesNo(const std::string& text, bool defaultAnswer) = 0;
    virtual void Beep() = 0;
    // A failed internal consistency check; the program goes on.
    virtual void ReportAssertion(const std::string& text) = 0;
};

// Records everything, prints to stderr, never blocks.
class HeadlessNotifier final : public Notifier {
public:
    struct Entry { MessageKind kind; std::string text; };
    void ShowMessage(const std::string& text, MessageKind kind) override;
    bool AskYesNo(const std::string& text, bool defaultAnswer) override;
    void Beep() override { ++beeps; }
    void ReportAssertion(const std::string& text) override;

    std::vector<Entry> messages;
    std::vector<std::string> questions;
    std::vector<std::string> assertions;
    int beeps = 0;
    bool quiet = false; // when true, nothing is printed
    void Clear() { messages.clear(); questions.clear(); assertions.clear(); beeps = 0; }
};

// The current notifier (a HeadlessNotifier until a window installs another).
Notifier& GetNotifier();
// Installs a notifier (not owned); nullptr restores the headless one.
// Returns the previously installed one (nullptr for the headless default).
Notifier* SetNotifier(Notifier* n);
HeadlessNotifier& GetHeadlessNotifier();

class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier& n) : prev_(SetNotifier(&n)) {}
    ~ScopedNotifier() { SetNotifier(prev_); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;
private:
    Notifier* prev_;
};

// A command that reached no handler (a menu item without its case, a hook nobody installed):
// a programming error. Debug builds stop at an assert; release builds report it as an
// assertion that names the command, and the program goes on.
void ReportUnhandledCommand(const std::string& command);

constexpr const char* kProgramCaption = "Quorvanta";

} // namespace qv
