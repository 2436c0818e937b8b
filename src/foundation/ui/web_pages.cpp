#include "foundation/ui/web_pages.h"

#include "platform/notifier.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool OpenHelpPage(const std::string& path) { return OpenWebPage(HelpPageUrl(path)); }

bool OpenWebPage(const std::string& url) {
    if (QDesktopServices::openUrl(QUrl(QString::fromStdString(url)))) return true;
    qv::GetNotifier().ShowMessage("No web browser was found to show the page. It is at " + url +
                                      ": open it in a web browser.",
                                  qv::MessageKind::Warning);
    return false;
}
