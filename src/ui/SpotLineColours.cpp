// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpotLineColours.h"

#include <QCoreApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace tarnlight {

namespace {

double Channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) + 0.0722 * Channel(rgb.blueF());
}

// The colour a share of the way from one to the other, in the 8 bits a channel is drawn with, so
// that its contrast is the one the screen shows.
QColor Blend(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const QColor blend =
        QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share, a.greenF() + (b.greenF() - a.greenF()) * share,
                         a.blueF() + (b.blueF() - a.blueF()) * share);
    return QColor(blend.rgb());
}

// A hue of the role's own, as light or dark as the palette's text, so that the role colours of a
// dark theme are light ones and those of a light theme dark ones.
QColor InTextLightness(int hue, const QColor& text) {
    const int lightness = std::clamp(text.toHsl().lightness(), 40, 215);
    return QColor(
        QColor::fromHsl(hue, 200, lightness < 128 ? std::max(lightness, 70) : std::min(lightness, 185)).rgb());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor WithContrast(const QColor& colour, const QColor& background, double ratio) {
    if (ContrastRatio(colour, background) >= ratio)
        return QColor(colour.rgb());
    // One of black and white stands out from any background by more than 4.5 to 1.
    const QColor far = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                    : QColor(Qt::white);
    // The least share of the way that reaches the ratio, found by halving.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (ContrastRatio(Blend(colour, far, middle), background) >= ratio ? high : low) = middle;
    }
    return Blend(colour, far, high);
}

QColor SpotLineColour(SpotLineRole role, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    QColor colour = text;
    switch (role) {
    case SpotLineRole::Plain:
        break;
    case SpotLineRole::New:
        colour = InTextLightness(215, text); // blue
        break;
    case SpotLineRole::AlertMatched:
        colour = InTextLightness(130, text); // green
        break;
    case SpotLineRole::SelfSpot:
        colour = InTextLightness(285, text); // violet
        break;
    case SpotLineRole::QRT:
        colour = InTextLightness(5, text); // red
        break;
    case SpotLineRole::Faded:
        // Half-way to the background, then back just as far as reading needs.
        colour = Blend(text, base, 0.6);
        break;
    }
    return WithContrast(colour, base, MinimumLineContrast);
}

QChar SpotLineMarker(SpotLineRole role) {
    switch (role) {
    case SpotLineRole::Plain:
        break;
    case SpotLineRole::New:
        return u'+';
    case SpotLineRole::AlertMatched:
        return u'A';
    case SpotLineRole::SelfSpot:
        return u'S';
    case SpotLineRole::QRT:
        return u'Q';
    case SpotLineRole::Faded:
        return u'-';
    }
    return u' ';
}

QString SpotLineMeaning(SpotLineRole role) {
    switch (role) {
    case SpotLineRole::Plain:
        break;
    case SpotLineRole::New:
        return QCoreApplication::translate("SpotListView", "New in the latest check");
    case SpotLineRole::AlertMatched:
        return QCoreApplication::translate("SpotListView", "Reverse Beacon Network spot matching an alert");
    case SpotLineRole::SelfSpot:
        return QCoreApplication::translate("SpotListView", "Self-spot");
    case SpotLineRole::QRT:
        return QCoreApplication::translate("SpotListView", "QRT: the activator has gone off the air");
    case SpotLineRole::Faded:
        return QCoreApplication::translate("SpotListView", "Older than a fresh spot");
    }
    return QString();
}

} // namespace tarnlight
