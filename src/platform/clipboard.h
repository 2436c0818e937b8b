#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// A 32-bit picture handed to or taken from the clipboard (0xAARRGGBB rows, top first).
struct ClipboardImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Several formats put on the clipboard together: any of them may be empty.
struct ClipboardContent {
    std::string text;                  // UTF-8
    ClipboardImage image;
    struct Data {
        std::string mimeType;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Data> data;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string GetText() = 0;            // UTF-8
    virtual void SetText(const std::string& text) = 0;
    virtual bool HasText() = 0;
    virtual void SetImage(const ClipboardImage& image) = 0;
    virtual ClipboardImage GetImage() = 0;        // empty when none
    // Raw data of a named format ("image/gif", "image/svg+xml" ...).
    virtual void SetData(const std::string& mimeType, const std::vector<std::uint8_t>& data) = 0;
    // Replaces the clipboard once with every format of the content.
    virtual void SetContent(const ClipboardContent& content) = 0;
};

// In-memory clipboard for headless runs and tests.
class MemoryClipboard final : public Clipboard {
public:
    std::string GetText() override { return text; }
    void SetText(const std::string& t) override { text = t; }
    bool HasText() override { return !text.empty(); }
    void SetImage(const ClipboardImage& img) override { image = img; }
    ClipboardImage GetImage() override { return image; }
    void SetData(const std::string& mimeType, const std::vector<std::uint8_t>& data) override {
        dataType = mimeType; this->data = data;
    }
    void SetContent(const ClipboardContent& c) override {
        text = c.text;
        image = c.image;
        formats = c.data;
        dataType.clear();
        data.clear();
        if (!formats.empty()) { dataType = formats.front().mimeType; data = formats.front().bytes; }
    }
    std::string text;
    ClipboardImage image;
    std::string dataType;
    std::vector<std::uint8_t> data;
    std::vector<ClipboardContent::Data> formats; // of the last SetContent
};

Clipboard& GetClipboard();
// Installs a clipboard (not owned); nullptr restores the in-memory one.
void SetClipboard(Clipboard* c);

} // namespace qv
