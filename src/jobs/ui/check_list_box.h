#pragma once
// A list with a check box before every item and a per-item grey flag: a grey item
// is drawn with a disabled check box and grey text but behaves like any other.
#include <QListWidget>

enum TCheckBoxState { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

class TMyCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TMyCheckListBox(QWidget* parent = nullptr);

    bool AllowGrayed = false; // a click cycles through the third state

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool Gray(int index) const;
    void SetGray(int index, bool gray);
    // Unchecked -> grayed (AllowGrayed) or checked, checked -> unchecked, grayed -> checked;
    // nothing for an index outside the items. Raises ClickCheck.
    void ToggleClickCheck(int index);
    // Width of the check strip before the text.
    int CheckWidth() const;

signals:
    void ClickCheck();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
