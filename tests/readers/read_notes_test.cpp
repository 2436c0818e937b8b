// The hints and warnings readers note on their container while they read a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_data.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/result_data.h"

namespace {

// "h2" for special hint 2, "w2" for special warning 2.
std::vector<std::string> NotesOf(const TResultData& data) {
    std::vector<std::string> r;
    for (const TReadNote& n : data.FReadNotes) r.push_back((n.Warning ? "w" : "h") + std::to_string(n.Num));
    return r;
}

} // namespace

TEST(ReadNotes, ReadersNoteTheirHintOrWarningOncePerJobAndShowNothing) {
    struct TCase {
        const char* file;
        const char* note;
    };
    const TCase cases[] = {
        {"gaussian/cclib__basicGaussian16--dvb_sp.out", "h2"},
        {"orca/cclib__dvb_sp_dft.out", "h3"},
        {"molden/iodata__nh3_orca.molden", "w2"},
        {"molden/iodata__nh3_psi4_1.0.molden", nullptr},
    };
    // Nothing is shown while reading: without the window's side the notes are only data.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        QV_REQUIRE_TESTDATA(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        TResultData data;
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_FALSE(data.Hooks.ShowReadNotes);
        ASSERT_GT(data.fjobscount, 0);
        const std::vector<std::string> expected =
            c.note ? std::vector<std::string>(static_cast<size_t>(data.fjobscount), c.note) : std::vector<std::string>{};
        EXPECT_EQ(NotesOf(data), expected);
        // Handed over, they are gone; a window that is installed gets them in order.
        std::vector<TReadNote> shown;
        data.Hooks.ShowReadNotes = [&shown](const std::vector<TReadNote>& notes) { shown = notes; };
        data.HandOverReadNotes();
        EXPECT_TRUE(data.FReadNotes.empty());
        EXPECT_EQ(shown.size(), expected.size());
    }
}

TEST(ReadNotes, TheNotesFollowTheJobsWhenContainersSwap) {
    TResultData a, b;
    a.NoteHint(2);
    a.NoteWarning(0, "Warning: the spectrum");
    a.Swap(b);
    EXPECT_TRUE(a.FReadNotes.empty());
    ASSERT_EQ(NotesOf(b), (std::vector<std::string>{"h2", "w0"}));
    EXPECT_EQ(b.FReadNotes[1].Text, "Warning: the spectrum");
}

// A message a reader noted reaches the user as its own message box, of its kind and before the
// special notes (it used to come while the file was read); the window's side gets the others.
TEST(ReadNotes, HandedOverMessagesGoToTheNotifierBeforeTheSpecialNotes) {
    static std::vector<std::string> shown;
    shown.clear();
    struct TShownNotifier final : qv::Notifier {
        void ShowMessage(const std::string& text, qv::MessageKind kind) override {
            shown.push_back((kind == qv::MessageKind::Warning ? "warning: " : "information: ") + text);
        }
        bool AskYesNo(const std::string&, bool answer) override { return answer; }
        void Beep() override {}
        void ReportAssertion(const std::string&) override {}
    } told;
    qv::ScopedNotifier scoped(told);
    TResultData data;
    data.NoteHint(2);
    data.NoteMessage("The space group", qv::MessageKind::Warning);
    data.NoteWarning(0, "Warning: the spectrum");
    data.NoteMessage("Inconsistent", qv::MessageKind::Information);
    data.Hooks.ShowReadNotes = [](const std::vector<TReadNote>& notes) {
        for (const TReadNote& n : notes) shown.push_back((n.Warning ? "w" : "h") + std::to_string(n.Num));
    };
    data.HandOverReadNotes();
    data.Hooks.ShowReadNotes = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"warning: The space group", "information: Inconsistent", "h2", "w0"}));
    EXPECT_TRUE(data.FReadNotes.empty());

    // Without the window's side (a conversion) the messages are still shown.
    shown.clear();
    data.NoteMessage("Inconsistent", qv::MessageKind::Warning);
    data.NoteHint(2);
    data.HandOverReadNotes();
    EXPECT_EQ(shown, (std::vector<std::string>{"warning: Inconsistent"}));
    EXPECT_TRUE(data.FReadNotes.empty());
}
