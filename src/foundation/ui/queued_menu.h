#pragma once
// Menu commands that run after their menu has closed. A command may rebuild the window that
// owns the menu, or run a loop that handles events (a camera flight, a progress window); inside
// the menu's own mouse or key handler either frees the menu under that handler. A queued menu
// takes the click or key that chooses a plain item, closes the open menus and triggers the item
// from the event loop.
#include <QEvent>

class QMenu;

// Queues the commands of the menu and of its submenus, also those added later. A menu that
// deletes itself on close is closed (and so deleted) after its command has run.
void QueueMenuCommands(QMenu* menu);
// The type of the event, posted to the queue, that runs a chosen item.
QEvent::Type QueuedMenuCommandType();
// Whether the event runs a queued item: the input dispatch delivers it as the user's input.
bool IsQueuedMenuCommand(const QEvent& e);
