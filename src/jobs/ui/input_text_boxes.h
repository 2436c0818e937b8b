#pragma once
// Text at the window boundary of the input windows: lines to and from text boxes.
#include <QPlainTextEdit>
#include <QString>

#include <string>
#include <vector>

inline QString JiQStr(const std::string& s) {
    const QString u = QString::fromUtf8(s.data(), static_cast<int>(s.size()));
    return u.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(s.data(), static_cast<int>(s.size())) : u;
}
inline std::string JiStdStr(const QString& s) { return s.toUtf8().toStdString(); }

inline void JiSetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QString t;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) t += '\n';
        t += JiQStr(lines[i]);
    }
    memo->setPlainText(t);
}

inline std::vector<std::string> JiGetLines(const QPlainTextEdit* memo) {
    std::vector<std::string> res;
    const QString t = memo->toPlainText();
    if (t.isEmpty()) return res;
    for (const QString& l : t.split('\n')) res.push_back(JiStdStr(l));
    return res;
}
