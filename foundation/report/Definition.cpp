/*
 * Turns values into the texts a report prints and builds its fonts and items. FormatValue picks a
 * rendering by the format's kind, using DateText for day-first dates; each Item builder fills a
 * fresh Item for one kind, and Sum builds on Field.
 */
#include "report/Definition.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "report/Chart.h"

namespace dx::report {
namespace {

// "dd.mm.yyyy" as QDate::toString writes it, without parsing the pattern
// for every value of a report.
QString DateText(const QDate& d) {
    const int year = d.year();
    // Outside four-digit years the fixed digit layout below would give wrong characters, so Qt
    // writes those.
    if (year < 1 || year > 9999) return d.toString("dd.MM.yyyy");
    // Each digit comes from its place value: day 7 gives '0' then '7', so single-digit days and
    // months get a leading zero.
    const char16_t text[] = {char16_t(u'0' + d.day() / 10),
                             char16_t(u'0' + d.day() % 10),
                             u'.',
                             char16_t(u'0' + d.month() / 10),
                             char16_t(u'0' + d.month() % 10),
                             u'.',
                             char16_t(u'0' + year / 1000),
                             char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),
                             char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

}  // namespace

QString FormatValue(const QVariant& value, const Format& format) {
    if (value.isNull() || !value.isValid()) return {};
    switch (format.kind) {
        case FormatKind::Plain:
            if (value.typeId() == QMetaType::Double) {
                // Fifteen significant digits without trailing zeros, so 0.1 prints as "0.1" rather
                // than its binary expansion.
                return QString::number(value.toDouble(), 'g', 15);
            }
            if (value.typeId() == QMetaType::QDateTime) {
                const QDateTime t = value.toDateTime();
                // A date-time at exactly midnight is taken as a bare date and prints without its
                // time.
                return t.time() == QTime(0, 0) ? DateText(t.date())
                                               : t.toString("dd.MM.yyyy hh:mm");
            }
            if (value.typeId() == QMetaType::QDate) return DateText(value.toDate());
            return value.toString();
        case FormatKind::Date: {
            const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                    : value.toDate();
            // A value that does not convert to a valid date falls back to its own text.
            return d.isValid() ? DateText(d) : value.toString();
        }
        case FormatKind::DateTime: {
            const QDateTime t = value.toDateTime();
            return t.isValid() ? t.toString("dd.MM.yyyy hh:mm") : value.toString();
        }
        case FormatKind::Number: {
            bool ok = false;
            const double n = value.toDouble(&ok);
            // A value that is not numeric prints as it is rather than as 0.
            if (!ok) return value.toString();
            if (format.blankZero && n == 0) return {};
            // The decimals count is clamped at 0 in both branches; the Latvian locale supplies the
            // grouping blank and the decimal comma.
            if (format.latvian)
                return QLocale(QLocale::Latvian, QLocale::Latvia)
                    .toString(n, 'f', std::max(format.decimals, 0));
            // QString::number never uses a locale: "." is the separator.
            return QString::number(n, 'f', std::max(format.decimals, 0));
        }
        case FormatKind::Duration: {
            bool ok = false;
            const double hours = value.toDouble(&ok);
            if (!ok) return value.toString();
            // Rounding to whole minutes works on the magnitude and the sign is added apart: 1.5
            // hours gives 90 minutes, "1:30", and -1.5 gives "-1:30".
            const long long minutes = std::llround(std::fabs(hours) * 60);
            if (format.blankZero && minutes == 0) return {};
            QString text;
            text.reserve(12);
            // A negative value that rounds to 0 minutes, such as -0.004 hours, prints "0:00"
            // without a minus.
            if (hours < 0 && minutes) text += QChar(u'-');
            text += QString::number(minutes / 60);
            text += QChar(u':');
            text += QChar(u'0' + int(minutes % 60 / 10));
            text += QChar(u'0' + int(minutes % 10));
            return text;
        }
    }
    return value.toString();
}

QFont FontSpec::font() const {
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setKerning(false);  // widths add up the same on every device
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Item Item::Label(QRectF rect, QString text, FontSpec font, Qt::Alignment align) {
    Item i;
    i.rect = rect;
    i.text = std::move(text);
    i.font = font;
    i.align = align;
    return i;
}

Item Item::Field(QRectF rect, QString field, Format format, FontSpec font, Qt::Alignment align) {
    Item i;
    i.rect = rect;
    i.field = std::move(field);
    i.format = format;
    i.font = font;
    i.align = align;
    return i;
}

Item Item::Sum(QRectF rect, QString field, SumScope scope, int group, Format format, FontSpec font,
               Qt::Alignment align) {
    // A sum is a field item with a scope and a group level; its default number format and right
    // alignment come from the declaration.
    Item i = Field(rect, std::move(field), format, font, align);
    i.sum = scope;
    i.group = group;
    return i;
}

Item Item::HLine(double x, double y, double width, double pen) {
    Item i;
    i.kind = ItemKind::Line;
    // A line is a rectangle of zero height: its top is the line's position and its width the
    // line's length.
    i.rect = QRectF(x, y, width, 0);
    i.penWidth = pen;
    return i;
}

Item Item::Box(QRectF rect, double pen) {
    Item i;
    i.kind = ItemKind::Rect;
    i.rect = rect;
    i.penWidth = pen;
    return i;
}

Item Item::Picture(QRectF rect, QImage image) {
    Item i;
    i.kind = ItemKind::Image;
    i.rect = rect;
    i.image = std::move(image);
    return i;
}

Item Item::ChartBox(QRectF rect, Chart chart) {
    Item i;
    i.kind = ItemKind::Chart;
    i.rect = rect;
    // Held through a shared pointer to const, so copies of the Item share one chart.
    i.chart = std::make_shared<const Chart>(std::move(chart));
    return i;
}

}  // namespace dx::report
