/*
 * Computes the elementary functions in double from basic arithmetic, square roots and a few
 * rounding and scaling calls. The usual path settles special inputs first, reduces the argument to
 * a small range, sums a series of fixed length and undoes the reduction. Asin and Acos go through
 * Atan2 and so Atan, while Pow uses Exp and Log except for small whole powers. No state is kept
 * between calls.
 */
#include "platform/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace PortableMath {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793116;
constexpr double kHalfPi = 1.570796326794896558;
// pi/2 in two parts, the first with its low 20 bits clear, so that k times it
// is exact for every multiple k below 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2 with its low bits clear
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.693147180559945286;

// Sine and cosine of r, |r| <= pi/4, by their Taylor series to the term
// below a double's last place.
double SinSeries(double r) {
    const double r2 = r * r;
    double sum = 0, term = r;
    for (int n = 1; n <= 23; n += 2) {
        sum += term;
        // Makes the next term from the last: after r comes -r^3 / (2 * 3). The twelfth and last
        // term added is the one in r^23.
        term *= -r2 / double((n + 1) * (n + 2));
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double sum = 0, term = 1;
    for (int n = 0; n <= 22; n += 2) {
        sum += term;
        term *= -r2 / double((n + 1) * (n + 2));
    }
    return sum;
}

// x = k * pi/2 + r with |r| <= pi/4 (about); returns k mod 4.
int Reduce(double x, double& r) {
    const double k = std::nearbyint(x / kHalfPi);
    // The order matters: the large part cancels first, then the small part restores the bits of
    // pi/2 it lacks. For x = 2, k is 1 and r about 0.4292, so Sin returns cos(0.4292), about
    // 0.9093.
    r = (x - k * kHalfPi1) - k * kHalfPi2;
    // fmod runs before the cast because k may be too large for an int. It keeps the sign of k, so
    // k = -1 gives -1, which becomes 3.
    const double quarter = std::fmod(k, 4.0);
    return int(quarter < 0 ? quarter + 4 : quarter);
}

// atan of |x| <= tan(pi/16) by its series.
double AtanSeries(double x) {
    const double x2 = x * x;
    double sum = 0, power = x;
    for (int n = 1; n <= 31; n += 2) {
        sum += (n % 4 == 1 ? power : -power) / n;
        power *= x2;
    }
    return sum;
}

} // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r;
    // Adding quarter turns to r steps the sine through sin, cos, -sin, -cos; Cos starts one step
    // further on.
    switch (Reduce(x, r)) {
    case 0:
        return SinSeries(r);
    case 1:
        return CosSeries(r);
    case 2:
        return -SinSeries(r);
    default:
        return -CosSeries(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r;
    switch (Reduce(x, r)) {
    case 0:
        return CosSeries(r);
    case 1:
        return -SinSeries(r);
    case 2:
        return -CosSeries(r);
    default:
        return SinSeries(r);
    }
}

double Tan(double x) {
    if (!std::isfinite(x)) return kNaN;
    double r;
    const int k = Reduce(x, r);
    const double s = SinSeries(r), c = CosSeries(r);
    // An odd number of quarter turns swaps sine and cosine and flips one sign, hence -c / s.
    return k % 2 == 0 ? s / c : -c / s;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? kHalfPi : -kHalfPi;
    const double a = std::fabs(x);
    // atan a = pi/2 - atan(1/a); two halvings, atan a = 2 atan(a / (1 + sqrt(1 + a^2))),
    // bring the argument under tan(pi/16).
    const bool inverted = a > 1;
    // With t at most 1, two halvings are enough: 1 becomes 0.4142, then 0.1989, which is
    // tan(pi/16). The factor 4 below undoes both.
    double t = inverted ? 1 / a : a;
    t = t / (1 + std::sqrt(1 + t * t));
    t = t / (1 + std::sqrt(1 + t * t));
    double angle = 4 * AtanSeries(t);
    if (inverted) angle = kHalfPi - angle;
    return x < 0 ? -angle : angle;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    // signbit also sees -0.0, which picks the side on the negative x axis: y = -0.0 with x = -1
    // gives -pi, +0.0 gives pi.
    const bool yNegative = std::signbit(y);
    if (y == 0) {
        if (std::signbit(x)) return yNegative ? -kPi : kPi;
        return y; // +0 or -0
    }
    if (x == 0) return yNegative ? -kHalfPi : kHalfPi;
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            // y / x would be NaN here, so the diagonal angles are given directly.
            const double a = x > 0 ? kPi / 4 : 3 * kPi / 4;
            return yNegative ? -a : a;
        }
        if (x > 0) return yNegative ? -0.0 : 0.0;
        return yNegative ? -kPi : kPi;
    }
    if (std::isinf(y)) return yNegative ? -kHalfPi : kHalfPi;
    const double a = Atan(std::fabs(y / x));
    const double angle = x > 0 ? a : kPi - a;
    return yNegative ? -angle : angle;
}

double Asin(double x) {
    if (std::isnan(x) || std::fabs(x) > 1) return kNaN;
    // The product keeps digits that 1 - x * x would lose when x is near 1 or -1.
    return Atan2(x, std::sqrt((1 - x) * (1 + x)));
}

double Acos(double x) {
    if (std::isnan(x) || std::fabs(x) > 1) return kNaN;
    return Atan2(std::sqrt((1 - x) * (1 + x)), x);
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    // These two bounds lie just past where a double overflows or rounds to zero; they also catch
    // the infinities and keep k within int.
    if (x > 710) return kInf;
    if (x < -746) return 0;
    // e^x = 2^k * e^r. For x = 1, k is 1 and r about 0.3069, so the sum is near 1.3591 and
    // doubling it gives 2.7183.
    const double k = std::nearbyint(x / kLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo; // |r| <= ln2 / 2
    double sum = 0, term = 1;
    for (int n = 1; n <= 18; ++n) {
        sum += term;
        term *= r / n;
    }
    return std::ldexp(sum, int(k));
}

double Log(double x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e); // x = m 2^e, m in [0.5, 1)
    // Centres m around 1 so that s stays small. For x = 8, m = 0.5 and e = 4 become 1 and 3, so s
    // is 0 and the result is 3 ln 2.
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double sum = 0, power = s;
    for (int n = 1; n <= 27; n += 2) {
        sum += power / n;
        power *= s2;
    }
    return 2 * sum + e * kLn2Hi + e * kLn2Lo;
}

double Pow(double x, double y) {
    // Comes before the NaN test, so Pow(NaN, 0) and Pow(1, NaN) are both 1.
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool whole = std::nearbyint(y) == y;
    const bool odd = whole && std::fabs(std::fmod(y, 2.0)) == 1;
    if (x == 0) {
        if (y > 0) return odd ? x : 0.0;
        return odd && std::signbit(x) ? -kInf : kInf;
    }
    if (x < 0) {
        if (!whole) return kNaN;
        // The inner call has a positive base, so this recurses once: Pow(-2, 3) is -Pow(2, 3).
        const double magnitude = Pow(-x, y);
        return odd ? -magnitude : magnitude;
    }
    // x is positive and not 1 here: the power grows without bound if x > 1 and y > 0, or if both
    // are false, and otherwise shrinks to 0.
    if (std::isinf(y)) return (x > 1) == (y > 0) ? kInf : 0.0;
    // Small whole powers by squaring: 2^3 is 8, not a hair under.
    if (whole && std::fabs(y) <= 64) {
        double result = 1, base = x;
        // Each set bit of the exponent multiplies in its square: for 5, binary 101, the result is
        // x * x^4.
        for (int n = int(std::fabs(y)); n > 0; n >>= 1) {
            if (n & 1) result *= base;
            base *= base;
        }
        return y < 0 ? 1 / result : result;
    }
    return Exp(y * Log(x));
}

double Hypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return kInf;
    const double a = std::fabs(x), b = std::fabs(y);
    const double big = a > b ? a : b, small = a > b ? b : a;
    if (big == 0) return 0;
    // Scaling by the larger side keeps the squares from overflowing: 3e200 and 4e200 give q = 0.75
    // and 4e200 * 1.25 = 5e200.
    const double q = small / big;
    return big * std::sqrt(1 + q * q);
}

} // namespace PortableMath
