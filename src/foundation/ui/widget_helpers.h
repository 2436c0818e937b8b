#pragma once
// Small operations on pictures, popup menus and windows used by windows of every subsystem.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <string>

class QMenu;
class QString;
class QWidget;

struct TBitmapHelper {
    // A new picture loaded with hfLoadFromAnyFile.
    static QImage Create(const std::string& filename);
    // A new picture taken from the clipboard (empty when the clipboard holds none).
    static QImage Create();
    // By the lower-cased extension: ".jpg" as JPEG and ".png" as PNG (both made 32-bit),
    // anything else as a Windows bitmap. Raises EQuorvantaError when the file cannot be
    // read or decoded.
    static void hfLoadFromAnyFile(QImage& bitmap, const std::string& filename);
    // The picture on the clipboard, 32-bit; false (bitmap unchanged) when there is none.
    static bool hfPasteAnyImageFromClipboard(QImage& bitmap);
};

struct TPopupSimpleHelper {
    // Screen point just right of the control, level with its top edge.
    static QPoint hfPopupPoint(const QWidget& sender);
    static void hfExecPopup(QMenu& popup, const QWidget& sender);
    // The submenu of that title, made when the menu has none yet (builders of one menu share it).
    static QMenu* hfSubMenu(QMenu& parent, const QString& title);
};

struct TFormHelper {
    // Shows the window (modeless); a minimised window is restored to its normal state.
    static void hfSafeShow(QWidget& form);
};

// A name from a save dialog: the extension the user typed is kept; a name without one gets the
// first extension of the chosen filter ("Gaussian input (*.gjf *.com)" gives ".gjf"; "(*)" none).
QString NameWithFilterExt(const QString& name, const QString& filter);

// The system's fixed-width font at 10 points: text views whose tables must line up.
QFont FixedTextFont();
