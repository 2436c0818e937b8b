/*
 * Routes messages, questions and assertion reports to the installed notifier, or else to a shared
 * headless one that records them and prints unless quiet.
 */
#include "notifier.h"
#include <cassert>
#include <cstdio>

namespace qv {

void HeadlessNotifier::ShowMessage(const std::string& text, MessageKind kind) {
    messages.push_back({kind, text});
    if (!quiet) std::fprintf(stderr, "%s: %s\n", kProgramCaption, text.c_str());
}

bool HeadlessNotifier::AskYesNo(const std::string& text, bool defaultAnswer) {
    questions.push_back(text);
    if (!quiet) std::fprintf(stderr, "%s: %s [%s]\n", kProgramCaption, text.c_str(), defaultAnswer ? "yes" : "no");
    return defaultAnswer;
}

void HeadlessNotifier::ReportAssertion(const std::string& text) {
    assertions.push_back(text);
    if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
}

void ReportUnhandledCommand(const std::string& command) {
    GetNotifier().ReportAssertion("The command \"" + command + "\" has no handler: a fault of the program.");
    // The negated literal is false, so this stops debug builds; the report above has been made by
    // then.
    assert(!"a command has no handler");
}

namespace { Notifier* g_notifier = nullptr; }

HeadlessNotifier& GetHeadlessNotifier() { static HeadlessNotifier n; return n; }
Notifier& GetNotifier() { return g_notifier ? *g_notifier : GetHeadlessNotifier(); }
// Returns null rather than the headless default, so handing the result back restores exactly the
// earlier state.
Notifier* SetNotifier(Notifier* n) { Notifier* p = g_notifier; g_notifier = n; return p; }

} // namespace qv
