// The maths functions the simulation uses, computed alike on every build. The
// system's libraries differ (glibc natively, musl in the browser build) and
// round some results one unit in the last place apart, which a replay turns
// into a different run within seconds. These use only +, -, *, /, sqrt and
// exact operations in double precision, which every IEEE machine does alike:
// double results are within a few units in the last place, float results
// (rounded from them) within one.
#pragma once

namespace PortableMath {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);
double Hypot(double x, double y);

inline float Sin(float x) {
    return float(Sin(double(x)));
}
inline float Cos(float x) {
    return float(Cos(double(x)));
}
inline float Tan(float x) {
    return float(Tan(double(x)));
}
inline float Atan(float x) {
    return float(Atan(double(x)));
}
inline float Atan2(float y, float x) {
    return float(Atan2(double(y), double(x)));
}
inline float Asin(float x) {
    return float(Asin(double(x)));
}
inline float Acos(float x) {
    return float(Acos(double(x)));
}
inline float Exp(float x) {
    return float(Exp(double(x)));
}
inline float Log(float x) {
    return float(Log(double(x)));
}
inline float Pow(float x, float y) {
    return float(Pow(double(x), double(y)));
}

} // namespace PortableMath
