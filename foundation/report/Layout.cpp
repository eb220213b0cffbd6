#include "report/Layout.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMutex>
#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "report/Chart.h"
#include "report/TextHash.h"
#include "util/Progress.h"

namespace dx::report {

Item* BandContext::item(const QString& name) {
    for (Item& i : *m_items)
        if (i.name == name) return &i;
    return nullptr;
}

QVariant BandContext::value(const QString& field) const {
    if (!m_rows || m_row < 0 || m_row >= m_rows->count()) return {};
    return m_rows->value(m_row, field);
}

void EnsureFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QFontDatabase::families().contains(QString::fromLatin1(kFontFamily))) return;
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                 "DejaVuSans-BoldOblique.ttf"}) {
            const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + file;
            if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
        }
    });
}

namespace {

// Text is measured once, at this resolution, whatever it is drawn on later.
constexpr double kMeasureDpi = 1200;
constexpr double kMmPerPixel = 25.4 / kMeasureDpi;
// Stands for the page count until every page is known.
const QString kPagesMark = QStringLiteral("\x01PAGES\x01");

// Text widths at kMeasureDpi. A report repeats most of its texts (dates,
// names, kinds of work) row after row, so the width of each whole text is
// remembered per font: shaping it again would give the same figure. The
// trial texts of breaking and shortening are measured without remembering.
class Measure {
public:
    Measure() : m_device(8, 8, QImage::Format_Mono) {
        const int dotsPerMeter = int(kMeasureDpi / 0.0254 + 0.5);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
    }

    double lineHeight(const FontSpec& font) { return face(font).lineHeight; }
    double width(const FontSpec& font, const QString& text) {
        Face& f = face(font);
        const auto known = f.widths.find(text);
        if (known != f.widths.end()) return known->second;
        // Bounded, for a report of many different texts.
        if (f.widths.size() >= kRemembered) f.widths.clear();
        const double w = f.metrics.horizontalAdvance(text) * kMmPerPixel;
        f.widths.emplace(text, w);
        return w;
    }

    // Breaks `text` into lines no wider than `widthMm`: at blanks, and inside
    // a word only when the word alone is wider than a whole line (`broken`
    // is then set).
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm, bool& broken) {
        QStringList lines;
        const QString normalised = QString(text).replace("\r\n", "\n").replace('\r', '\n');
        for (const QString& paragraph : normalised.split('\n')) {
            QString line;
            // Leading blanks are an indent of the first word.
            qsizetype indent = 0;
            while (indent < paragraph.size() && paragraph[indent] == ' ') ++indent;
            QStringList words = paragraph.mid(indent).split(' ');
            // An indent wider than the line with its word is left out.
            if (trial(font, QString(indent, ' ') + words[0]) <= widthMm)
                words[0].prepend(QString(indent, ' '));
            for (const QString& word : words) {
                const QString candidate = line.isEmpty() ? word : line + ' ' + word;
                if (trial(font, candidate) <= widthMm || candidate.isEmpty()) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty()) lines << line;
                line = word;
                while (line.size() > 1 && trial(font, line) > widthMm) {
                    broken = true;
                    int fit = 1;
                    while (fit < line.size() && trial(font, line.left(fit + 1)) <= widthMm) ++fit;
                    lines << line.left(fit);
                    line = line.mid(fit);
                }
            }
            lines << line;
        }
        return lines;
    }

    // `line` shortened to fit `widthMm` with "…" at its end.
    QString ellipsized(const FontSpec& font, const QString& line, double widthMm) {
        static const QString dots = QStringLiteral("\u2026");
        QString kept = line;
        while (!kept.isEmpty() && trial(font, kept + dots) > widthMm) kept.chop(1);
        return kept.trimmed() + dots;
    }

private:
    static constexpr size_t kRemembered = 20000;

    struct Face {
        explicit Face(const QFontMetricsF& m)
            : metrics(m), lineHeight(m.lineSpacing() * kMmPerPixel) {}
        QFontMetricsF metrics;
        double lineHeight;
        std::unordered_map<QString, double, TextHash> widths;
    };

    // A width measured and not remembered.
    double trial(const FontSpec& font, const QString& text) {
        return face(font).metrics.horizontalAdvance(text) * kMmPerPixel;
    }

    Face& face(const FontSpec& font) {
        const int key = int(font.size * 10) * 8 + (font.bold ? 4 : 0) + (font.italic ? 2 : 0) +
                        (font.underline ? 1 : 0);
        if (m_last && key == m_lastKey) return *m_last;
        auto it = m_faces.find(key);
        if (it == m_faces.end())
            it = m_faces.emplace(key, Face(QFontMetricsF(font.font(), &m_device))).first;
        m_lastKey = key;
        m_last = &it->second;
        return it->second;
    }

    QImage m_device;
    std::map<int, Face> m_faces;
    int m_lastKey = 0;
    Face* m_last = nullptr;
};

// A text's lines: a text of one line (most are) is not split.
QStringList Lines(const QString& text) {
    if (!text.contains('\n')) return {text};
    return QString(text).replace("\r\n", "\n").split('\n');
}

// A figure is never broken or shortened.
bool isFigure(const Item& item) {
    if (item.sum != SumScope::None) return true;
    if (item.field.isEmpty()) return false;
    switch (item.format.kind) {
        case FormatKind::Number:
        case FormatKind::Duration:
        case FormatKind::Date:
        case FormatKind::DateTime: return true;
        case FormatKind::Plain: return false;
    }
    return false;
}

// A text that did not fit, noted when its item is measured and listed when
// it is placed (a band measured ahead and measured again is listed once).
struct Misfit {
    size_t item;
    QString text;
    UnfitKind kind;
};

// One band measured for one printing: its items placed relative to the
// band's top, and its height.
struct Measured {
    std::vector<PlacedItem> items;
    std::vector<Misfit> misfits;
    double height = 0;
};

QString bandName(BandKind kind, int group) {
    switch (kind) {
        case BandKind::Title: return "title";
        case BandKind::PageHeader: return "pageHeader";
        case BandKind::ColumnHeader: return "columnHeader";
        case BandKind::GroupHeader: return QStringLiteral("groupHeader%1").arg(group);
        case BandKind::Detail: return "detail";
        case BandKind::Child: return "child";
        case BandKind::GroupFooter: return QStringLiteral("groupFooter%1").arg(group);
        case BandKind::Summary: return "summary";
        case BandKind::PageFooter: return "pageFooter";
    }
    return {};
}

}  // namespace

class Layouter {
public:
    Layouter(const Definition& d, const Rows& rows, const QDateTime& printed,
             util::Progress* progress)
        : m_d(d), m_rows(rows), m_printed(printed), m_progress(progress) {
        m_doc.name = d.name;
        m_doc.page = d.page;
        m_pageHeight = d.page.size().height();
        m_bottom = m_pageHeight - d.page.bottom - (d.pageFooter ? d.pageFooter->height : 0);
        for (int level = 0; level < int(d.groups.size()); ++level) {
            m_groupKeys.push_back(m_rows.fieldIndex(d.groups[level].key));
            m_groupHeaderNames << bandName(BandKind::GroupHeader, level);
            m_groupFooterNames << bandName(BandKind::GroupFooter, level);
        }
        collectSumFields();
        m_reportSums.assign(m_sumFields.size(), 0);
        m_pageSums.assign(m_sumFields.size(), 0);
        m_groupSums.assign(d.groups.size(), std::vector<double>(m_sumFields.size(), 0));
    }

    Document run() {
        EnsureFonts();
        startPage();
        const int count = m_rows.count();
        if (m_progress) m_progress->setRange(0, count);
        if (count == 0 && !m_d.emptyText.isEmpty()) {
            Band empty(BandKind::Detail, 8,
                       {Item::Label(QRectF(0, 1, m_d.page.contentWidth(), 6), m_d.emptyText)
                            .wrap()});
            place(empty, 0);
        }
        for (int r = 0; r < count; ++r) {
            if ((r & 255) == 0 && m_progress) {
                if (m_progress->cancelled()) throw Cancelled{};
                m_progress->setValue(r);
            }
            const int changed = r == 0 ? 0 : changedLevel(r);
            if (r > 0) footers(changed, r - 1);
            printRow(r, changed);
        }
        m_rowsDone = true;
        if (count > 0) footers(0, count - 1);
        m_continuing = 0;
        if (m_d.summary) {
            m_row = count - 1;
            place(*m_d.summary, 0);
        }
        endPage();
        if (m_pagesMarked)
            for (Page& page : m_doc.pages)
                for (PlacedItem& item : page.items)
                    for (QString& line : item.lines)
                        line.replace(kPagesMark, QString::number(m_doc.pageCount()));
        if (m_progress) m_progress->setValue(count);
        return std::move(m_doc);
    }

private:
    // The outermost group level whose key changed at row `r`, or the count
    // of levels when none did.
    int changedLevel(int r) const {
        for (int level = 0; level < int(m_groupKeys.size()); ++level) {
            const int key = m_groupKeys[level];
            if (key >= 0 && m_rows.row(r).at(key) != m_rows.row(r - 1).at(key)) return level;
        }
        return int(m_d.groups.size());
    }

    void footers(int fromLevel, int lastRow) {
        for (int level = int(m_d.groups.size()) - 1; level >= fromLevel; --level) {
            if (!m_d.groups[level].footer) continue;
            m_row = lastRow;
            m_continuing = level + 1;
            place(*m_d.groups[level].footer, level);
        }
    }

    // The height of the footers that close after row `r` (and of the
    // summary after the last row), measured as they will print.
    double closingHeight(int r) {
        const int count = m_rows.count();
        const int from = r + 1 < count ? changedLevel(r + 1) : 0;
        double height = 0;
        for (int level = int(m_d.groups.size()) - 1; level >= from; --level)
            if (m_d.groups[level].footer)
                if (auto m = measure(*m_d.groups[level].footer, level)) height += m->height;
        if (r + 1 == count && m_d.summary)
            if (auto m = measure(*m_d.summary, 0)) height += m->height;
        return height;
    }

    void printRow(int r, int changed) {
        m_row = r;
        // The headers of the groups that begin here, the row's detail band and
        // its children; what must stay together is moved on as one.
        std::vector<std::pair<const Band*, int>> block;
        for (int level = changed; level < int(m_d.groups.size()); ++level) {
            std::fill(m_groupSums[level].begin(), m_groupSums[level].end(), 0);
            if (m_d.groups[level].header) block.emplace_back(&*m_d.groups[level].header, level);
        }
        const size_t headers = block.size();
        if (m_d.detail) block.emplace_back(&*m_d.detail, 0);
        for (const Band& child : m_d.children) block.emplace_back(&child, 0);

        std::vector<std::optional<Measured>> measured;
        bool keepHeaders = false;
        for (size_t i = 0; i < block.size(); ++i) {
            measured.push_back(measure(*block[i].first, block[i].second));
            if (i < headers && block[i].first->keepTogether) keepHeaders = true;
        }
        const bool keepDetail = m_d.detail && m_d.detail->keepTogether;
        // A header kept together goes on with the detail band; a detail band
        // kept together goes on with its children; the footers that follow
        // go on with the detail band and its children.
        const double closing = closingHeight(r);
        double together = 0;
        for (size_t i = 0; i < block.size(); ++i) {
            if (!measured[i]) continue;
            const bool isHeader = i < headers;
            const bool isDetail = m_d.detail && i == headers;
            if ((isHeader && keepHeaders) || (isDetail && (keepHeaders || keepDetail)) ||
                (!isHeader && !isDetail && keepDetail) || (!isHeader && closing > 0))
                together += measured[i]->height;
        }
        m_continuing = changed;
        if (keepHeaders || keepDetail || closing > 0) makeRoom(together + closing);

        bool detailPrinted = !m_d.detail;
        for (size_t i = 0; i < block.size(); ++i) {
            if (!measured[i]) continue;
            const Band& band = *block[i].first;
            if (band.startNewPage && !m_pageEmpty) newPage();
            if (i == headers) m_continuing = int(m_d.groups.size());
            putMeasured(std::move(*measured[i]));
            if (m_d.detail && i == headers) detailPrinted = true;
        }
        m_continuing = int(m_d.groups.size());
        if (detailPrinted) addToSums(r);
    }

    void addToSums(int r) {
        const QVariantList& row = m_rows.row(r);
        for (size_t i = 0; i < m_sumFields.size(); ++i) {
            const int column = m_sumColumns[i];
            if (column < 0) continue;
            const double v = row.at(column).toDouble();
            m_reportSums[i] += v;
            m_pageSums[i] += v;
            for (std::vector<double>& level : m_groupSums) level[i] += v;
        }
    }

    // The fields any sum item adds up, each once whatever its spelling, and
    // their columns.
    void collectSumFields() {
        auto collect = [&](const std::optional<Band>& b) {
            if (!b) return;
            for (const Item& i : b->items)
                if (i.sum != SumScope::None && sumIndex(i.field) < 0) {
                    m_sumFields.push_back(i.field);
                    m_sumColumns.push_back(m_rows.fieldIndex(i.field));
                }
        };
        collect(m_d.title), collect(m_d.pageHeader), collect(m_d.columnHeader);
        collect(m_d.detail), collect(m_d.summary), collect(m_d.pageFooter);
        for (const Band& c : m_d.children) collect(c);
        for (const Group& g : m_d.groups) collect(g.header), collect(g.footer);
    }

    int sumIndex(const QString& field) const {
        for (size_t i = 0; i < m_sumFields.size(); ++i)
            if (m_sumFields[i].compare(field, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

    // A before-print handler may turn an item into a sum of a field no band
    // sums: it prints nothing added.
    double sumOf(const Item& item) {
        const int i = sumIndex(item.field);
        if (i < 0) return 0;
        switch (item.sum) {
            case SumScope::Report:
                return m_reportSums[i];
            case SumScope::Page:
                return m_pageSums[i];
            case SumScope::Group:
                if (item.group >= 0 && item.group < int(m_groupSums.size()))
                    return m_groupSums[item.group][i];
                return 0;
            case SumScope::None: break;
        }
        return 0;
    }

    // The column of a field (-1 when the rows have none), remembered by the
    // field's name as written: a report names a few fields, compared faster
    // than hashed.
    int column(const QString& field) {
        for (const auto& [name, c] : m_columns)
            if (name == field) return c;
        // Bounded, for handlers that make up names.
        if (m_columns.size() >= 64) m_columns.clear();
        const int c = m_rows.fieldIndex(field);
        m_columns.emplace_back(field, c);
        return c;
    }

    QString textOf(const Item& item) {
        QString text = item.text;
        if (!item.field.isEmpty() || item.sum != SumScope::None) {
            QVariant value;
            if (item.sum != SumScope::None) {
                value = sumOf(item);
            } else if (m_row >= 0 && m_row < m_rows.count()) {
                const int c = column(item.field);
                if (c >= 0) value = m_rows.row(m_row).at(c);
            }
            const QString shown = FormatValue(value, item.format);
            if (text.isEmpty())
                text = shown;
            else
                text = text.contains("{value}") ? text.replace("{value}", shown) : text + shown;
        }
        if (text.contains('{')) {
            text.replace("{page}", QString::number(m_doc.pageCount()));
            if (text.contains("{pages}")) {
                text.replace("{pages}", kPagesMark);
                m_pagesMarked = true;
            }
            text.replace("{date}", m_printed.date().toString("dd.MM.yyyy"));
            text.replace("{time}", m_printed.time().toString("hh:mm"));
        }
        return text;
    }

    // The band as it prints now, or nothing when its handler hides it.
    std::optional<Measured> measure(const Band& band, int group) {
        // The band's own items, or their copy as its handler changed them.
        std::vector<Item> changed;
        if (band.beforePrint) {
            changed = band.items;
            BandContext context;
            context.m_items = &changed;
            context.m_rows = &m_rows;
            context.m_row = m_row;
            context.m_page = m_doc.pageCount();
            context.m_rowsDone = m_rowsDone;
            if (!band.beforePrint(context)) return std::nullopt;
        }
        const std::vector<Item>& items = band.beforePrint ? changed : band.items;
        Measured m;
        m.height = band.height;
        m.items.reserve(items.size());
        const QString name =
            band.kind == BandKind::GroupHeader && group < m_groupHeaderNames.size()
                ? m_groupHeaderNames[group]
            : band.kind == BandKind::GroupFooter && group < m_groupFooterNames.size()
                ? m_groupFooterNames[group]
                : bandName(band.kind, group);
        // How much each text item grew, to push down what lies below it.
        struct Growth {
            QRectF defined;
            double by;
        };
        std::vector<Growth> growths;
        for (const Item& item : items) {
            PlacedItem p;
            p.kind = item.kind;
            p.band = name;
            p.rect = item.rect;
            p.font = item.font;
            p.align = item.align;
            p.penWidth = item.penWidth;
            p.frame = item.frame;
            p.fill = item.fill;
            p.image = item.image;
            if (item.kind == ItemKind::Chart && item.chart) {
                const ChartMeasure measure{
                    [this](const FontSpec& f, const QString& t) { return m_measure.width(f, t); },
                    [this](const FontSpec& f) { return m_measure.lineHeight(f); }, 1};
                p.chart = std::make_shared<const ChartGeometry>(
                    LayChart(*item.chart, item.rect.size(), measure));
            }
            if (item.kind == ItemKind::Text) {
                const QString text = textOf(item);
                if (const auto kind = fit(item, text, p)) m.misfits.push_back({m.items.size(), text, *kind});
                if (p.rect.height() > item.rect.height() + 1e-6)
                    growths.push_back({item.rect, p.rect.height() - item.rect.height()});
            }
            m.items.push_back(std::move(p));
        }
        // What lies below a grown text moves down by its growth; a frame
        // around it grows with it.
        for (size_t i = 0; i < items.size(); ++i) {
            const QRectF& r = items[i].rect;
            double push = 0, stretch = 0;
            for (const Growth& g : growths) {
                if (r.top() >= g.defined.bottom() - 1e-6)
                    push = std::max(push, g.by);
                else if (items[i].kind == ItemKind::Rect && r.top() <= g.defined.top() + 1e-6 &&
                         r.bottom() >= g.defined.bottom() - 1e-6)
                    stretch = std::max(stretch, g.by);
            }
            m.items[i].rect.translate(0, push);
            m.items[i].rect.setHeight(m.items[i].rect.height() + stretch);
        }
        for (const PlacedItem& p : m.items) m.height = std::max(m.height, p.rect.bottom());
        return m;
    }

    // Sets the lines of text item `p` so that they stay within its box, by
    // the item's choice; returns how the text did not fit, if it did not.
    std::optional<UnfitKind> fit(const Item& item, const QString& text, PlacedItem& p) {
        std::optional<UnfitKind> unfit;
        p.lineHeight = m_measure.lineHeight(p.font);
        const double width = item.rect.width();
        if (isFigure(item)) {
            p.lines = Lines(text);
            double widest = 0;
            for (const QString& line : p.lines) widest = std::max(widest, m_measure.width(p.font, line));
            if (widest > width + 1e-6) {
                // Widened away from its alignment, so that it reads whole.
                const double extra = widest - width;
                const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
                if (h & Qt::AlignRight) p.rect.adjust(-extra, 0, 0, 0);
                else if (h & Qt::AlignHCenter) p.rect.adjust(-extra / 2, 0, extra / 2, 0);
                else p.rect.adjust(0, 0, extra, 0);
                unfit = UnfitKind::FigureWider;
            }
        } else if (item.wordWrap) {
            bool broken = false;
            p.lines = m_measure.wrap(p.font, text, width, broken);
            // A value's word wider than the box is data: broken, every
            // character printed. A fixed text's (a caption's) is a fault of
            // the definition.
            if (broken && item.field.isEmpty()) unfit = UnfitKind::WordBroken;
        } else {
            p.lines = Lines(text);
            const auto widest = [&] {
                double w = 0;
                for (const QString& line : p.lines) w = std::max(w, m_measure.width(p.font, line));
                return w;
            };
            while (item.minFontSize > 0 && p.font.size - 0.5 >= item.minFontSize - 1e-6 &&
                   widest() > width + 1e-6)
                p.font.size -= 0.5;
            p.lineHeight = m_measure.lineHeight(p.font);
            for (QString& line : p.lines)
                if (m_measure.width(p.font, line) > width + 1e-6) {
                    line = m_measure.ellipsized(p.font, line, width);
                    unfit = UnfitKind::Shortened;
                }
        }
        const double needed = p.lines.size() * p.lineHeight;
        if (item.autoHeight && needed > item.rect.height()) {
            p.rect.setHeight(needed);
        } else if (!item.autoHeight) {
            // What does not fit the item is not printed over what follows it.
            const int fits = std::max(1, int(item.rect.height() / p.lineHeight + 1e-6));
            if (p.lines.size() > fits) {
                p.lines = p.lines.mid(0, fits);
                p.lines.back() = m_measure.ellipsized(p.font, p.lines.back() + QStringLiteral(" "), width);
                unfit = UnfitKind::Shortened;
            }
        }
        return unfit;
    }

    void place(const Band& band, int group) {
        if (band.startNewPage && !m_pageEmpty) newPage();
        std::optional<Measured> m = measure(band, group);
        if (m) putMeasured(std::move(*m));
    }

    void makeRoom(double height) {
        if (!m_pageEmpty && m_y + height > m_bottom + 1e-6) newPage();
    }

    void putMeasured(Measured m) {
        makeRoom(m.height);
        // A band higher than the rest of an empty page continues on the next
        // (not the page's own headers: a page is never too small for them).
        while (!m_inPageHeaders && m_y + m.height > m_bottom + 1e-6) {
            std::optional<Measured> rest = split(m, m_bottom - m_y);
            if (!rest) break;
            putAt(m, m_y, m_bottom);
            newPage();
            m = std::move(*rest);
        }
        putAt(m, m_y, m_bottom);
        m_y += m.height;
        m_pageEmpty = false;
    }

    // Splits `m` where `room` millimetres end: `m` keeps what lies above the
    // cut, the result holds the rest moved up to start at the cut. The cut
    // lies between lines of every text crossing it; nothing when not even
    // one line fits.
    std::optional<Measured> split(Measured& m, double room) {
        double cut = room;
        for (const PlacedItem& p : m.items)
            if (p.kind == ItemKind::Text && p.rect.top() < cut && p.rect.bottom() > cut + 1e-6) {
                const int fits = int((cut - p.rect.top()) / p.lineHeight + 1e-6);
                cut = std::min(cut, p.rect.top() + fits * p.lineHeight);
            }
        if (cut <= 1e-6) return std::nullopt;
        Measured rest;
        rest.height = m.height - cut;
        std::vector<PlacedItem> kept;
        std::vector<Misfit> keptMisfits;
        for (size_t i = 0; i < m.items.size(); ++i) {
            PlacedItem& p = m.items[i];
            auto moveMisfits = [&](size_t to, bool toRest) {
                for (const Misfit& f : m.misfits)
                    if (f.item == i) (toRest ? rest.misfits : keptMisfits).push_back({to, f.text, f.kind});
            };
            if (p.rect.top() >= cut - 1e-6 && (p.rect.height() > 0 || p.rect.top() > cut + 1e-6)) {
                p.rect.translate(0, -cut);
                moveMisfits(rest.items.size(), true);
                rest.items.push_back(std::move(p));
                continue;
            }
            if (p.rect.bottom() > cut + 1e-6 && p.kind != ItemKind::Line) {
                PlacedItem below = p;
                below.rect = QRectF(p.rect.left(), 0, p.rect.width(), p.rect.bottom() - cut);
                if (p.kind == ItemKind::Text) {
                    const int fits = int((cut - p.rect.top()) / p.lineHeight + 1e-6);
                    below.lines = p.lines.mid(fits);
                    p.lines = p.lines.mid(0, fits);
                }
                p.rect.setBottom(cut);
                // A picture stays on the page, drawn smaller.
                if (p.kind != ItemKind::Image) rest.items.push_back(std::move(below));
            }
            moveMisfits(kept.size(), false);
            kept.push_back(std::move(p));
        }
        m.items = std::move(kept);
        m.misfits = std::move(keptMisfits);
        m.height = cut;
        return rest;
    }

    // Puts a band's items at `top`; a text reaching below `limit` (a line
    // higher than a whole page) is cut there.
    void putAt(Measured& m, double top, double limit) {
        Page& page = m_doc.pages.back();
        for (const Misfit& f : m.misfits)
            m_doc.unfit.push_back({m_doc.pageCount(), m.items[f.item].band, f.text, f.kind});
        for (PlacedItem& p : m.items) {
            p.rect.translate(m_d.page.left, top);
            if (p.rect.top() >= limit - 1e-6 && p.rect.height() > 0) continue;
            if (p.kind == ItemKind::Text && p.rect.bottom() > limit + 1e-6) {
                const int fits = std::max(1, int((limit - p.rect.top()) / p.lineHeight + 1e-6));
                if (fits < p.lines.size()) {
                    p.lines = p.lines.mid(0, fits);
                    m_doc.unfit.push_back({m_doc.pageCount(), p.band, p.lines.join('\n'),
                                           UnfitKind::CutAtPage});
                }
                p.rect.setBottom(limit);
            }
            page.items.push_back(std::move(p));
        }
    }

    void startPage() {
        // Pages of a report hold much the same number of items.
        const size_t last = m_doc.pages.empty() ? 0 : m_doc.pages.back().items.size();
        m_doc.pages.emplace_back();
        m_doc.pages.back().items.reserve(last + last / 8);
        m_y = m_d.page.top;
        // Headers never move on to another page, however high they are.
        m_pageEmpty = true;
        std::fill(m_pageSums.begin(), m_pageSums.end(), 0);
        const int savedRow = m_row;
        m_inPageHeaders = true;
        if (m_d.pageHeader) place(*m_d.pageHeader, 0);
        if (m_doc.pageCount() == 1 && m_d.title) place(*m_d.title, 0);
        if (m_d.columnHeader) place(*m_d.columnHeader, 0);
        m_row = savedRow;
        for (int level = 0; level < m_continuing; ++level)
            if (m_d.groups[level].header) place(continued(*m_d.groups[level].header), level);
        m_inPageHeaders = false;
        m_pageEmpty = true;
    }

    // A group's header as printed again where the group continues: its text
    // of the group's value (or its first text) followed by "(turpinājums)".
    Band continued(const Band& header) const {
        Band band = header;
        band.startNewPage = false;
        Item* text = nullptr;
        for (Item& item : band.items) {
            if (item.kind != ItemKind::Text) continue;
            if (!text) text = &item;
            if (!item.field.isEmpty()) {
                text = &item;
                break;
            }
        }
        if (text) {
            if (!text->field.isEmpty() && !text->text.contains("{value}")) text->text += "{value}";
            text->text += QStringLiteral(" (turpinājums)");
        }
        return band;
    }

    void endPage() {
        if (!m_d.pageFooter) return;
        std::optional<Measured> m = measure(*m_d.pageFooter, 0);
        if (m) putAt(*m, m_bottom, m_pageHeight);
    }

    void newPage() {
        endPage();
        startPage();
    }

    const Definition& m_d;
    const Rows& m_rows;
    QDateTime m_printed;
    util::Progress* m_progress;
    Measure m_measure;
    Document m_doc;
    double m_pageHeight = 0;
    double m_bottom = 0;
    double m_y = 0;
    bool m_pageEmpty = true;
    int m_row = -1;
    bool m_rowsDone = false;
    // The group levels (from the outermost) that go on across a page break.
    int m_continuing = 0;
    bool m_inPageHeaders = false;
    // The column of each group's key (-1: none, the group never changes).
    std::vector<int> m_groupKeys;
    QStringList m_groupHeaderNames, m_groupFooterNames;
    std::vector<std::pair<QString, int>> m_columns;
    // Whether a text printed "{pages}", to be put in when the pages are known.
    bool m_pagesMarked = false;
    // The summed fields, their columns and their sums by scope (in the
    // order of m_sumFields).
    std::vector<QString> m_sumFields;
    std::vector<int> m_sumColumns;
    std::vector<double> m_reportSums;
    std::vector<double> m_pageSums;
    std::vector<std::vector<double>> m_groupSums;
};

double TextWidth(const FontSpec& font, const QString& text) {
    EnsureFonts();
    return Measure().width(font, text);
}

double LineHeight(const FontSpec& font) {
    EnsureFonts();
    return Measure().lineHeight(font);
}

Document Lay(const Definition& definition, const Rows& rows, const QDateTime& printed,
             util::Progress* progress) {
    return Layouter(definition, rows, printed, progress).run();
}

QString Dump(const Document& document) {
    QString out;
    for (int i = 0; i < document.pageCount(); ++i) {
        out += QStringLiteral("page %1\n").arg(i + 1);
        for (const PlacedItem& p : document.pages[i].items) {
            out += QStringLiteral("  %1 %2 %3")
                       .arg(p.band)
                       .arg(p.rect.top(), 0, 'f', 1)
                       .arg(p.rect.left(), 0, 'f', 1);
            switch (p.kind) {
                case ItemKind::Text: out += ' ' + p.lines.join(" / "); break;
                case ItemKind::Line: out += " line"; break;
                case ItemKind::Rect: out += " rect"; break;
                case ItemKind::Image: out += " image"; break;
                case ItemKind::Chart: out += " chart"; break;
            }
            out += '\n';
            // A chart's drawing follows, indented, in millimetres from its box.
            if (p.kind == ItemKind::Chart && p.chart)
                for (const QString& line : DumpChart(*p.chart).split('\n', Qt::SkipEmptyParts))
                    out += QStringLiteral("    ") + line + '\n';
        }
    }
    return out;
}

QString DescribeUnfit(const Document& document) {
    QString out;
    for (const UnfitText& u : document.unfit) {
        const char* kind = "";
        switch (u.kind) {
            case UnfitKind::FigureWider: kind = "figure wider than its box"; break;
            case UnfitKind::Shortened: kind = "shortened"; break;
            case UnfitKind::WordBroken: kind = "word broken"; break;
            case UnfitKind::CutAtPage: kind = "cut at the page's foot"; break;
        }
        out += QStringLiteral("page %1 %2 %3: %4\n").arg(u.page).arg(u.band, kind, u.text);
    }
    return out;
}

QStringList PageTexts(const Document& document, int index) {
    QStringList texts;
    if (index < 0 || index >= document.pageCount()) return texts;
    for (const PlacedItem& p : document.pages[index].items)
        if (p.kind == ItemKind::Text) texts << p.lines.join('\n');
    return texts;
}

}  // namespace dx::report
