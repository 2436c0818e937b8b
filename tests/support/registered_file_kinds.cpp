// The readers' file kinds are registered once, before the first case, as the program registers
// them at start-up; a clash of two kinds stops the test program there with the one message that
// names them. Every case starts with those kinds, so none depends on the cases run before it.
#include "registered_file_kinds.h"

#include "readers/reader_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

std::vector<TFileKind>& Registered() {
    static std::vector<TFileKind> kinds;
    return kinds;
}

class FileKindsListener : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override {
        try {
            RegisterAllReaders();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The file kinds cannot be registered: %s\n", e.what());
            std::exit(1);
        }
        Registered() = RegisteredFileKinds();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (RegisteredFileKinds() == Registered()) return;
        ADD_FAILURE() << "The case left the registered file kinds changed (qvtest::TFileKindsKept keeps them).";
        RegisterFileKinds(Registered());
    }
};

[[maybe_unused]] const bool fileKindsListenerAdded = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FileKindsListener);
    return true;
}();

} // namespace
