// A 10 000-row report of the hours kind (agents, then clients within them,
// with sums per group and for the report) laid out and written as PDF by
// the report engine, against the floor: QPdfWriter drawing the same texts at
// fixed positions with no layout at all. Prints the layout alone, the PDF of
// the laid-out pages alone and both against the floor (the goal is at most
// 1.3 for each).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/Timing.h"
#include "report/Layout.h"
#include "report/Render.h"

using namespace dx::report;

namespace {

constexpr int kRows = 10000;

// Builds the header of six columns, then one row per index; floorRun reads the values back by
// these column positions (1 client, 2 date, 3 kind, 4 hours, 5 km).
Rows hoursRows() {
    Rows rows({"AGENTS", "KLIENTS", "DATUMS", "VEIDS", "STUNDAS", "KM"});
    const char* agents[] = {"Jānis Bērziņš", "Līga Ozoliņa", "Ēriks Šņore", "Anna Kalniņa"};
    for (int i = 0; i < kRows; ++i) {
        // i * 4 / kRows gives agent 0 for rows 0–2499 and 3 for row 9999, so each agent covers one
        // block of 2500 consecutive rows and the AGENTS value changes only three times.
        const int agent = i * 4 / kRows;
        // The client number changes every 37 rows and wraps after 60 × 37 = 2220 rows: rows 0–36
        // get "SIA Klients 00", row 37 gets "01" and row 2220 gets "00" again.
        const int client = (i / 37) % 60;
        rows.append({QString::fromUtf8(agents[agent]), QStringLiteral("SIA Klients %1").arg(client, 2, 10, QChar('0')),
                     QDateTime(QDate(2024, 1, 1).addDays(i % 360), QTime(0, 0)),
                     i % 3 ? QStringLiteral("Remonts") : QStringLiteral("Konsultācija"),
                     0.25 * (1 + i % 16), double(i % 40)});
    }
    return rows;
}

// Each Sum with SumScope::Group carries 0 in the agent footer and 1 in the client footer, matching
// the two groups' positions in d.groups below. The report and page sums cover STUNDAS only.
Definition hoursReport() {
    Definition d;
    d.name = "Stundu atskaite";
    d.title = Band(BandKind::Title, 10, {Item::Label(QRectF(0, 0, 180, 8), "Stundu atskaite", {14, true})});
    d.columnHeader = Band(BandKind::ColumnHeader, 6,
                          {Item::Label(QRectF(0, 0, 25, 5), "Datums", {8, true}),
                           Item::Label(QRectF(27, 0, 60, 5), "Klients", {8, true}),
                           Item::Label(QRectF(90, 0, 40, 5), "Veids", {8, true}),
                           Item::Label(QRectF(132, 0, 20, 5), "Stundas", {8, true}, Qt::AlignRight),
                           Item::Label(QRectF(155, 0, 20, 5), "Km", {8, true}, Qt::AlignRight)});
    Group agent;
    agent.key = "AGENTS";
    agent.header = Band(BandKind::GroupHeader, 7, {Item::Field(QRectF(0, 1, 120, 5), "AGENTS", {}, {10, true})});
    agent.footer = Band(BandKind::GroupFooter, 7,
                        {Item::Label(QRectF(0, 1, 60, 5), "Darbiniekam kopā:", {9, true}),
                         Item::Sum(QRectF(132, 1, 20, 5), "STUNDAS", SumScope::Group, 0, {FormatKind::Duration}, {9, true}),
                         Item::Sum(QRectF(155, 1, 20, 5), "KM", SumScope::Group, 0, {FormatKind::Number, 0}, {9, true})});
    Group client;
    client.key = "KLIENTS";
    client.footer = Band(BandKind::GroupFooter, 5,
                         {Item::Field(QRectF(27, 0, 60, 4.5), "KLIENTS", {}, {8, false, true}),
                          Item::Sum(QRectF(132, 0, 20, 4.5), "STUNDAS", SumScope::Group, 1, {FormatKind::Duration}, {8, true}),
                          Item::Sum(QRectF(155, 0, 20, 4.5), "KM", SumScope::Group, 1, {FormatKind::Number, 0}, {8, true})});
    // Agent comes first and client second; this order lines up with the 0 and 1 the group sums
    // carry.
    d.groups = {agent, client};
    d.detail = Band(BandKind::Detail, 4.5,
                    {Item::Field(QRectF(0, 0, 25, 4), "DATUMS", {FormatKind::Date}, {8}),
                     Item::Field(QRectF(27, 0, 60, 4), "KLIENTS", {}, {8}),
                     Item::Field(QRectF(90, 0, 40, 4), "VEIDS", {}, {8}),
                     Item::Field(QRectF(132, 0, 20, 4), "STUNDAS", {FormatKind::Duration}, {8}, Qt::AlignRight),
                     Item::Field(QRectF(155, 0, 20, 4), "KM", {FormatKind::Number, 0}, {8}, Qt::AlignRight)});
    d.summary = Band(BandKind::Summary, 8,
                     {Item::Label(QRectF(0, 2, 60, 5), "Kopā:", {10, true}),
                      Item::Sum(QRectF(132, 2, 20, 5), "STUNDAS", SumScope::Report, 0, {FormatKind::Duration}, {10, true})});
    d.pageFooter = Band(BandKind::PageFooter, 6,
                        {Item::Sum(QRectF(0, 1, 60, 4), "STUNDAS", SumScope::Page, 0, {FormatKind::Duration}, {7}),
                         Item::Label(QRectF(120, 1, 60, 4), "Lapa {page} no {pages}", {7}, Qt::AlignRight)});
    return d;
}

// A function-local static, so the 10 000 rows are built on the first call and every later run
// reads that same Rows.
const Rows& rows() {
    static const Rows r = hoursRows();
    return r;
}

// A PDF writer of A4 sheets at 1200 dpi into `buffer`.
std::unique_ptr<QPdfWriter> pdfInto(QBuffer& buffer) {
    // The buffer is opened before the writer is given it, so the writer has an open device to
    // write to.
    buffer.open(QIODevice::WriteOnly);
    auto writer = std::make_unique<QPdfWriter>(&buffer);
    // At 1200 dpi one millimetre is 1200 / 25.4 ≈ 47.24 device units; floorRun converts its
    // positions with that same factor.
    writer->setResolution(1200);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return writer;
}

// The PDF of laid-out pages into memory; its size.
qint64 pdfOf(const Document& doc) {
    QByteArray out;
    QBuffer buffer(&out);
    std::unique_ptr<QPdfWriter> writer = pdfInto(buffer);
    DrawDocument(*writer, doc);
    // Destroying the writer first lets it write its remaining output into the buffer, so
    // out.size() is read only once the writer is gone.
    writer.reset();
    return out.size();
}

// The engine: layout and PDF into memory.
qint64 engineRun() { return pdfOf(Lay(hoursReport(), rows(), QDateTime::currentDateTime())); }

// The layout alone.
qint64 layoutRun() {
    // Returning the page count gives the layout a result that DoNotOptimize and BestOf can
    // consume.
    return qint64(Lay(hoursReport(), rows(), QDateTime::currentDateTime()).pageCount());
}

// The PDF of the laid-out pages alone.
qint64 pdfRun() {
    // Laid out once, on the first call, and then kept, so later calls repeat only the drawing of
    // the same pages.
    static const Document doc = Lay(hoursReport(), rows(), QDateTime::currentDateTime());
    return pdfOf(doc);
}

// The floor: the detail rows' texts at fixed positions, 55 rows a page.
qint64 floorRun() {
    QByteArray out;
    QBuffer buffer(&out);
    std::unique_ptr<QPdfWriter> writer = pdfInto(buffer);
    QPainter painter(writer.get());
    painter.setFont(FontSpec{8}.font());
    const double mm = 1200 / 25.4;
    const Rows& r = rows();
    for (int i = 0; i < r.count(); ++i) {
        // A new sheet starts every 55 rows, so 10 000 rows fill ceil(10000 / 55) = 182 sheets.
        if (i > 0 && i % 55 == 0) writer->newPage();
        // Rows start 15 mm down and move 4.5 mm per row; row 54 of a sheet lands at 15 + 54 × 4.5
        // = 258 mm. Each x below is the detail band's item x plus 15, for example 27 + 15 = 42 for
        // the client.
        const double y = (15 + (i % 55) * 4.5) * mm;
        painter.drawText(QPointF(15 * mm, y), r.value(i, 2).toDate().toString("dd.MM.yyyy"));
        painter.drawText(QPointF(42 * mm, y), r.value(i, 1).toString());
        painter.drawText(QPointF(105 * mm, y), r.value(i, 3).toString());
        // Hours are printed as a plain number with two decimals, with none of the Duration
        // formatting the engine's detail band applies.
        painter.drawText(QPointF(147 * mm, y), QString::number(r.value(i, 4).toDouble(), 'f', 2));
        painter.drawText(QPointF(170 * mm, y), QString::number(r.value(i, 5).toDouble(), 'f', 0));
    }
    // The painter is ended before the writer is destroyed, so nothing is still painting on the
    // writer when it goes.
    painter.end();
    writer.reset();
    return out.size();
}

void BM_ReportLayoutAndPdf(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engineRun());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReportLayoutAndPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfFixedPositionsFloor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorRun());
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_PdfFixedPositionsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    EnsureFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Interleaved, so that the machine's state weighs on each alike.
    double engine = 1e30, layout = 1e30, pdf = 1e30, floor = 1e30;
    // Each round runs all four stages once, and each stage keeps its fastest round. Starting from
    // 1e30 makes the first round's time the first minimum. For example, a floor of 400 ms and a
    // layout of 480 ms print a ratio of 1.20.
    for (int i = 0; i < 3; ++i) {
        floor = std::min(floor, dx::bench::BestOf(1, floorRun));
        layout = std::min(layout, dx::bench::BestOf(1, layoutRun));
        pdf = std::min(pdf, dx::bench::BestOf(1, pdfRun));
        engine = std::min(engine, dx::bench::BestOf(1, engineRun));
    }
    std::fprintf(stderr,
                 "fixed-position floor %.0f ms; layout %.0f ms (%.2f), PDF of the laid-out pages "
                 "%.0f ms (%.2f), "
                 "both %.0f ms (%.2f); goal <= 1.3 for layout and PDF each\n",
                 floor, layout, layout / floor, pdf, pdf / floor, engine, engine / floor);
    return 0;
}
