#pragma once
// While a TNoBrowser lives no web browser can be found: no browser variables, and a PATH without
// programs. The help pages then say where they are.
#include <QByteArray>
#include <QtGlobal>

#include <filesystem>

namespace mwtest {

class TNoBrowser {
public:
    explicit TNoBrowser(const std::filesystem::path& emptydir)
        : FPath(qgetenv("PATH")), FBrowser(qgetenv("BROWSER")), FDefault(qgetenv("DEFAULT_BROWSER")) {
        qputenv("PATH", QByteArray::fromStdString(emptydir.string()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~TNoBrowser() {
        qputenv("PATH", FPath);
        Restore("BROWSER", FBrowser);
        Restore("DEFAULT_BROWSER", FDefault);
    }
    TNoBrowser(const TNoBrowser&) = delete;
    TNoBrowser& operator=(const TNoBrowser&) = delete;

private:
    static void Restore(const char* name, const QByteArray& value) {
        if (value.isEmpty()) qunsetenv(name);
        else qputenv(name, value);
    }
    QByteArray FPath, FBrowser, FDefault;
};

} // namespace mwtest
