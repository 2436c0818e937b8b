// KCED listings: both layouts, with and without final parameters, and the report's findings.
#include <gtest/gtest.h>

#include <algorithm>

#include "struct_files_test_helpers.h"
#include "platform/notifier.h"
#include "results/kced_analyser.h"

namespace {

using namespace structtest;

const TKCEDAnalizer& Analyser(const TJobData& j) { return dynamic_cast<const TKCEDAnalizer&>(*j.FUsedObject); }

bool LogHas(const TKCEDAnalizer& a, const std::string& line) {
    return std::find(a.FAnalizeLog.begin(), a.FAnalizeLog.end(), line) != a.FAnalizeLog.end();
}

TEST(KcedReaderTest, NewLayoutWithFinalParameters) {
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scoped(n);
    const auto data = ReadPath(Fixture("methane_new.kced"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, "KCED data");
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.fatoms.fcount, 5);
    EXPECT_EQ(j.fatoms[0], 6);
    EXPECT_EQ(j.fatoms[2], 1);
    EXPECT_EQ(j.fatoms[4], 0); // no term names atoms 4 and 5: their elements stay unknown
    EXPECT_EQ(j.fStartGeometry->Name, "Initial parameters");
    EXPECT_EQ(j.fMainGeometry->Name, "Final parameters");
    EXPECT_TRUE(j.fMainGeometry->existing);
    const TKCEDAnalizer& a = Analyser(j);
    EXPECT_EQ(a.FParamsCount, 2);
    EXPECT_EQ(a.FParams[1].Terms[1].Mult, 6);
    // A consistent listing gives the section line and the four step lines only.
    EXPECT_EQ(a.FAnalizeLog,
              (std::vector<std::string>{"Координаты атомов взяты из секции \"INITIAL PARAMETERS\" (строки 45-49) и "
                                        "\"FINAL PARAMETERS\" (строки 62-66)",
                                        "Проверка термов...", "Анализ типов атомов...", "Проверка кратностей термов...",
                                        "Проверка межядерных расстояний..."}));
    EXPECT_TRUE(n.questions.empty());
    EXPECT_TRUE(data->FReadNotes.empty());
}

TEST(KcedReaderTest, OldLayoutWithoutFinalParameters) {
    const auto data = ReadPath(Fixture("methane_old.kced"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TJobData& j = *data->Job(0);
    const TKCEDAnalizer& a = Analyser(j);
    EXPECT_EQ(a.FParamsCount, 1);
    EXPECT_EQ(a.FMaxParams, 0);
    EXPECT_EQ(a.FParams[0].Terms[0].Name, "CH  ");
    EXPECT_EQ(a.FParams[0].Terms[0].IAtom, 0);
    EXPECT_DOUBLE_EQ(a.FParams[0].Terms[0].UValue, 0.077);
    EXPECT_TRUE(j.fStartGeometry->existing);
    EXPECT_FALSE(j.fMainGeometry->existing);
    EXPECT_EQ(a.FAnalizeLog.size(), 5u);
}

// One report line for each finding the faulty listing holds; the errors among them are noted
// for the window, which asks about them after the file is read: nothing asks while it is read.
TEST(KcedReaderTest, FindingsOfAFaultyListing) {
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scoped(n);
    const auto data = ReadPath(Fixture("methane_faults.kced"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TKCEDAnalizer& a = Analyser(*data->Job(0));
    for (const char* line :
         {"Замечание: судя по брутто-формуле, в молекуле должен присутствовать терм HH, который не представлен в "
          "списке G-функций.",
          "Для терма 2 не определены G-функции. Проверьте название терма", "Проверьте I, J терма 3",
          "Очень странное значение терма 3 (CH  ). Проверьте подпрограмму геометрии.",
          "Замечание: проверьте ALPHA у термов: 3"})
        EXPECT_TRUE(LogHas(a, line)) << line;
    EXPECT_TRUE(n.questions.empty());
    ASSERT_EQ(data->FReadNotes.size(), 1u);
    const std::vector<std::string>& errors = data->FReadNotes[0].Errors;
    EXPECT_EQ(errors, a.FErrors);
    ASSERT_FALSE(errors.empty());
    for (const std::string& e : errors) EXPECT_TRUE(LogHas(a, e)) << e;
    for (const char* error : {"Для терма 2 не определены G-функции. Проверьте название терма", "Проверьте I, J терма 3"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), error), errors.end()) << error;
    // Remarks are no errors.
    for (const std::string& e : errors) EXPECT_NE(e.rfind("Замечание", 0), 0u) << e;
}

TEST(KcedReaderTest, ListingWithoutSectionsReadsNothing) {
    const auto data = ReadLines({"           BASIC DATA", "nothing else"}, jftkced);
    EXPECT_EQ(data->fjobscount, 0);
    EXPECT_FALSE(data->FLoadMessage.empty());
}

} // namespace
