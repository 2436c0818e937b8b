#pragma once
// The picture the tests draw into when none is passed: CurPicture(), TPictureInstall and
// TOwnPicture.
#include "render/picture.h"
