#pragma once

#include <QIcon>

namespace vonalor {

// ImageList1: the small pictures of the six task actions, by action number (0 dial, 1 hang up,
// 2 switch off, 3 hibernate, 4 start a program, 5 open a page). The editor's action chooser,
// the task list's rows and the address menu use them. Any other number has no picture.
QIcon taskPicture(int number);

} // namespace vonalor
