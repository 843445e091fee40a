#pragma once
// Page geometry is kept in millimetres; painting devices work in points or pixels.

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

constexpr double mmToPoints(double mm) { return mm * kPointsPerInch / kMmPerInch; }
constexpr double pointsToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }
constexpr double mmToPixels(double mm, double dpi) { return mm * dpi / kMmPerInch; }
constexpr double pixelsToMm(double px, double dpi) { return px * kMmPerInch / dpi; }
