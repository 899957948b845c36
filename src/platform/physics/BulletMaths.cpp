// Bullet calls the C library's float functions itself: a spinning body's step
// turns it by sinf and cosf (sincosf where the compiler joined them), its
// damping is powf, and the joints and shapes use acosf, asinf and atan2f. glibc
// and the browser build's libc round some results one unit apart, and a replay
// in the browser went another way from the first arrow that spun as it struck
// the ground. The program defines these functions itself with the maths every
// build computes alike; Bullet binds to them before the C library's, as the
// system's shared library natively and as a linked-in library in the browser
// (the linker is told to take this file, see CMakeLists.txt). What else in the
// process calls them gets the same results, at most one unit apart from the C
// library's.
#include "platform/core/PortableMath.h"

extern "C" {

float sinf(float x) noexcept {
    return PortableMath::Sin(x);
}

float cosf(float x) noexcept {
    return PortableMath::Cos(x);
}

void sincosf(float x, float* s, float* c) noexcept {
    *s = PortableMath::Sin(x);
    *c = PortableMath::Cos(x);
}

float powf(float x, float y) noexcept {
    return PortableMath::Pow(x, y);
}

float acosf(float x) noexcept {
    return PortableMath::Acos(x);
}

float asinf(float x) noexcept {
    return PortableMath::Asin(x);
}

float atan2f(float y, float x) noexcept {
    return PortableMath::Atan2(y, x);
}
}
