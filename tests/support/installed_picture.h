#pragma once
// The picture the tests draw into when none is passed: the one installed last (each test
// executable's own, made before its first test, or one a test installs for its scope).
#include "render/picture.h"

namespace testpicture {
extern TPicture* Installed; // defined in test_picture.cpp
}

inline TPicture& CurPicture() { return *testpicture::Installed; }

// Makes a picture the one CurPicture() gives while the guard lives; the one before comes back after.
class TPictureInstall {
public:
    explicit TPictureInstall(TPicture& picture) : previous_(testpicture::Installed) { testpicture::Installed = &picture; }
    ~TPictureInstall() { testpicture::Installed = previous_; }
    TPictureInstall(const TPictureInstall&) = delete;
    TPictureInstall& operator=(const TPictureInstall&) = delete;

private:
    TPicture* previous_;
};

// A picture of its own, installed while it lives.
struct TOwnPicture {
    TPicture Picture;
    TPictureInstall Install{Picture};
};
