#pragma once
// The batch, script and input-changer items of the Tools menu's "Scripts" submenu.
class QMenu;
class QWidget;

// The Tools menu's "Scripts" submenu, made on first use.
QMenu* ScriptsSubmenu(QMenu* tools);
void BuildBatchScriptsMenu(QWidget* parent, QMenu* tools);
