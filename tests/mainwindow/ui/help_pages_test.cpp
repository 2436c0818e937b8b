// The help pages without a web browser: Help -> Help contents and the crystal tools' "Show help"
// and "Show gallery" say that no browser was found and where the page is, instead of doing
// nothing visible.
#include "main_form_fixture.h"
#include "no_browser.h"
#include "real_input.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/web_pages.h"
#include "molecule/ui/molecule_window_hooks.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "test_data.h"

namespace helppages_test {

QAction* ActionOf(QWidget& form, const QString& text) {
    for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

std::string LastMessage() {
    const auto& m = qv::GetHeadlessNotifier().messages;
    return m.empty() ? std::string() : m.back().text;
}

} // namespace helppages_test

using namespace helppages_test;

TEST(HelpPages, WithoutABrowserTheMessageNamesThePage) {
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    const mwtest::TNoBrowser nobrowser(qvtest::TempDir("helppages-empty-path"));
    QAction* contents = ActionOf(*form, "Help contents");
    ASSERT_NE(contents, nullptr);
    qv::GetHeadlessNotifier().Clear();
    EXPECT_TRUE(qvtest::Choose(contents));
    EXPECT_NE(LastMessage().find(HelpPageUrl("help.html")), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("No web browser"), std::string::npos) << LastMessage();

    // The crystal tools' pages, through the results window's menu.
    Tresultdataform* results = resultdataform();
    ASSERT_NE(results, nullptr);
    for (const auto& [item, page] : {std::pair{"Hekp1", "help/crystaltools.html"}, std::pair{"Showgallery1", "crystalgallery.html"}}) {
        SCOPED_TRACE(item);
        qv::GetHeadlessNotifier().Clear();
        results->Tree.MenuItemClick(item, 0);
        EXPECT_NE(LastMessage().find(HelpPageUrl(page)), std::string::npos) << LastMessage();
    }

    // The Help buttons of the small windows (the MO diagram's here).
    qv::GetHeadlessNotifier().Clear();
    OpenHelpPage("moendiag.html");
    EXPECT_NE(LastMessage().find(HelpPageUrl("moendiag.html")), std::string::npos) << LastMessage();
}
