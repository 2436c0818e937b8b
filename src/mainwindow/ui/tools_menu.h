#pragma once
// The Tools menu's own commands: the input-file article, the custom spectrum and
// 3d graph, the job scheduler, property extraction and the run commands of
// "Scripts", with the hidden collision-diameter and reference-manager items.
class QMenu;
class TMainForm;

void BuildToolsCommandsItems(TMainForm* form, QMenu* tools);

// The run commands on the file last opened.
void RunOpenedFileInOrca(TMainForm* form);
void RunOpenedFileWithCustomScript(TMainForm* form);
void RunOpenedFileInGaussian(TMainForm* form);
