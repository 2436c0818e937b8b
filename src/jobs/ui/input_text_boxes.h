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

// The lines as a file holds them, each ended: what is copied or saved is the input file, whose
// sections end with their blank lines.
inline void JiSetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QString t;
    for (const std::string& l : lines) t += JiQStr(l) + '\n';
    memo->setPlainText(t);
}

// The lines of the text; the end of the last line begins no line.
inline std::vector<std::string> JiGetLines(const QPlainTextEdit* memo) {
    std::vector<std::string> res;
    QString t = memo->toPlainText();
    if (t.endsWith('\n')) t.chop(1);
    if (t.isEmpty() && memo->toPlainText().isEmpty()) return res;
    for (const QString& l : t.split('\n')) res.push_back(JiStdStr(l));
    return res;
}
