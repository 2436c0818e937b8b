/*
 * Keeps a check state and a grey flag as item data under two private roles, which the delegate
 * reads when it paints each item. The setters write that data, and the list widget repaints in
 * answer to the change. A click in the strip beside the text goes through ToggleClickCheck, the
 * one place that emits ClickCheck; Space sets the states of the whole selection directly.
 */
#include "jobs/ui/check_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace mychecklist_detail {

// An item that never had these roles set reads as 0 and false, which means unchecked and not grey.
constexpr int kStateRole = Qt::UserRole + 40;
constexpr int kGrayRole = Qt::UserRole + 41;

// Draws the check box of every item; a grey item looks disabled.
class TGrayCheckDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        // The items carry no Qt::CheckStateRole data, so the base class reserves no indicator; it
        // has to be requested here.
        o->features |= QStyleOptionViewItem::HasCheckIndicator;
        switch (index.data(kStateRole).toInt()) {
        case cbChecked: o->checkState = Qt::Checked; break;
        case cbGrayed: o->checkState = Qt::PartiallyChecked; break;
        default: o->checkState = Qt::Unchecked; break;
        }
        if (index.data(kGrayRole).toBool()) {
            // Changes only the look: the item's own flags stay enabled, so it can still be
            // selected and toggled.
            o->state &= ~QStyle::State_Enabled;
            o->palette.setCurrentColorGroup(QPalette::Disabled);
        }
    }
};

} // namespace mychecklist_detail

TMyCheckListBox::TMyCheckListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new mychecklist_detail::TGrayCheckDelegate(this));
}

TCheckBoxState TMyCheckListBox::State(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? static_cast<TCheckBoxState>(it->data(mychecklist_detail::kStateRole).toInt()) : cbUnchecked;
}

void TMyCheckListBox::SetState(int index, TCheckBoxState state) {
    QListWidgetItem* it = item(index);
    // An unchanged state is not written, which avoids a needless change notice and repaint.
    if (!it || State(index) == state) return;
    it->setData(mychecklist_detail::kStateRole, static_cast<int>(state));
}

bool TMyCheckListBox::Checked(int index) const { return State(index) == cbChecked; }

void TMyCheckListBox::SetChecked(int index, bool checked) { SetState(index, checked ? cbChecked : cbUnchecked); }

bool TMyCheckListBox::Gray(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->data(mychecklist_detail::kGrayRole).toBool();
}

void TMyCheckListBox::SetGray(int index, bool gray) {
    QListWidgetItem* it = item(index);
    if (!it || Gray(index) == gray) return;
    it->setData(mychecklist_detail::kGrayRole, gray);
}

void TMyCheckListBox::ToggleClickCheck(int index) {
    if (index < 0 || index >= count()) return;
    switch (State(index)) {
    // AllowGrayed affects this branch alone; a grayed state set by code still moves on to checked
    // when it is off.
    case cbUnchecked: SetState(index, AllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(index, cbUnchecked); break;
    case cbGrayed: SetState(index, cbChecked); break;
    }
    emit ClickCheck();
}

int TMyCheckListBox::CheckWidth() const {
    // With an indicator 16 pixels wide and a margin of 3, the strip is 16 + 2 * 3 + 4 = 26 pixels.
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 4;
}

void TMyCheckListBox::mousePressEvent(QMouseEvent* e) {
    // The base class goes first, so selection and current item are already updated when ClickCheck
    // is emitted.
    QListWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    QListWidgetItem* it = itemAt(p);
    if (!it) return;
    const QRect r = visualItemRect(it);
    // In a right-to-left layout the box is drawn at the right end, so the distance is measured
    // from that edge.
    const bool instrip = layoutDirection() == Qt::RightToLeft ? r.right() - p.x() < CheckWidth()
                                                              : p.x() - r.left() < CheckWidth();
    if (instrip) ToggleClickCheck(row(it));
}

void TMyCheckListBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Space) {
        QListWidget::keyPressEvent(e);
        return;
    }
    const QList<QListWidgetItem*> sel = selectedItems();
    // Space unchecks the selection only if every item in it is checked; otherwise it checks them
    // all. One checked and one unchecked item both become checked, and a second press unchecks
    // both. A grayed item counts as not checked.
    bool allchecked = !sel.isEmpty();
    for (QListWidgetItem* it : sel) allchecked = allchecked && Checked(row(it));
    for (QListWidgetItem* it : sel) SetChecked(row(it), !allchecked);
    e->accept();
}
