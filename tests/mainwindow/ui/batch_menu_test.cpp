// The Tools menu's "Scripts" items open the batch, script and input-changer windows.
#include <gtest/gtest.h>

#include "main_form_fixture.h"
#include "real_input.h"
#include "jobs/ui/conversion_script_form.h"
#include "jobs/ui/gamess_batch_forms.h"
#include "jobs/ui/gaussian_batch_form.h"
#include "jobs/ui/input_changer_forms.h"
#include "jobs/ui/orca_custom_script_forms.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

TEST(BatchMenu, ScriptsItemsOpenTheirWindows) {
    auto form = mwtest::ShowFreshMainForm();
    QMenu* scripts = nullptr;
    QMenu* tools = mwtest::MainMenu(*form, "Tools");
    ASSERT_NE(tools, nullptr);
    for (QAction* a : tools->actions())
        if (a->menu() && a->text() == "Scripts") scripts = a->menu();
    ASSERT_NE(scripts, nullptr);
    const std::pair<const char*, QWidget*> items[] = {
        {"Generatebatscript1", &BatScriptsForm()},
        {"GenerateGaussianbatchfile1", &GaussBatForm()},
        {"GeneratebatfileforPCGamessFirefly1", &GamessBatGenForm()},
        {"GeneratebatfileforWingamess1", &WinGamBatGenForm()},
        {"GeneratebatfileforORCA1", &OrcaBatGenForm()},
        {"Generatecustomscriptfile1", &LinuxBatGenForm()},
        {"ReplacekeywordsinmultipleGaussininpitfiles1", &GjfChangerForm()},
        {"ModifymultipleOrcafiles1", &OrcaInpChangerForm()},
    };
    for (const auto& [name, window] : items) {
        QAction* a = scripts->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        window->hide();
        EXPECT_TRUE(qvtest::Choose(a));
        EXPECT_TRUE(window->isVisible()) << name;
        window->hide();
    }
    for (const auto& m : qv::GetHeadlessNotifier().messages)
        EXPECT_EQ(m.text.find("is not available"), std::string::npos) << m.text;
}
