/*
 * Edits one goods line, which is either free text (possibly a heading) or a catalogue goods item
 * with a quantity and a price. Execute loads the given line into m_line and the controls according
 * to its mode, then runs modally. btnPrecesClick gets a goods item through the chooseGoods
 * callback and fills in its name, stock and price entries; cbVirsrakstsClick turns the line back
 * into text. btnSaglabatClick reads the quantity and price back into m_line, sets the mode from
 * whether a goods key is held, and accepts, after which Execute returns that line; any other close
 * returns nothing. m_prices is filled together with cbCena's entries, so their indexes match.
 */
#include "goods/TfmCenasIzvele.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Session.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::goods {
namespace {

// O_DETALAS.TEXT holds 60 characters.
constexpr int kTextWidth = 60;

}  // namespace

TfmCenasIzvele::TfmCenasIzvele(db::Database& db, const core::Session& session,
                               std::function<int(int)> chooseGoods, QWidget* parent)
    : QDialog(parent), m_db(db), m_session(session), m_chooseGoods(std::move(chooseGoods)) {
    setObjectName("TfmCenasIzvele");
    setWindowTitle("Cena un daudzums");
    edTeksts = new QLineEdit(this);
    edTeksts->setObjectName("edTeksts");
    // Kept to the column width so the saved text fits; goods names are cut to the same width in
    // btnPrecesClick.
    edTeksts->setMaxLength(kTextWidth);
    edSkaits = new QLineEdit(this);
    edSkaits->setObjectName("edSkaits");
    cbCena = new QComboBox(this);
    cbCena->setObjectName("cbCena");
    cbCena->setEditable(true);
    // NoInsert keeps a typed price out of the list, so list indexes keep matching m_prices.
    cbCena->setInsertPolicy(QComboBox::NoInsert);
    edAtlikums = new QLineEdit(this);
    edAtlikums->setObjectName("edAtlikums");
    edAtlikums->setReadOnly(true);
    cbVirsraksts = new QCheckBox("Virsraksts (izcelts)", this);
    cbVirsraksts->setObjectName("cbVirsraksts");
    btnPreces = new QPushButton("Preces", this);
    btnPreces->setObjectName("btnPreces");
    btnSaglabat = new QPushButton("&Saglabāt", this);
    btnSaglabat->setObjectName("btnSaglabat");
    btnAizvert = new QPushButton("Ai&zvērt", this);
    btnAizvert->setObjectName("btnAizvert");
    // With auto-default off, Enter in a field does not press whichever button is focused or
    // default; Enter in the price box is wired to save below.
    for (QPushButton* b : {btnPreces, btnSaglabat, btnAizvert}) b->setAutoDefault(false);
    // Without a callback there is no way to choose goods, so the button stays disabled.
    btnPreces->setEnabled(bool(m_chooseGoods));

    auto* text = new QHBoxLayout;
    text->addWidget(edTeksts, 1);
    text->addWidget(btnPreces);
    auto* form = new QFormLayout;
    form->addRow(text);
    form->addRow(cbVirsraksts);
    form->addRow("Skaits:", edSkaits);
    form->addRow("Cena:", cbCena);
    form->addRow("Tekošais atlikmums:", edAtlikums);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSaglabat);
    buttons->addWidget(btnAizvert);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 220);

    connect(btnPreces, &QPushButton::clicked, this, &TfmCenasIzvele::btnPrecesClick);
    connect(cbVirsraksts, &QCheckBox::clicked, this, &TfmCenasIzvele::cbVirsrakstsClick);
    connect(btnSaglabat, &QPushButton::clicked, this, &TfmCenasIzvele::btnSaglabatClick);
    connect(btnAizvert, &QPushButton::clicked, this, &TfmCenasIzvele::btnAizvertClick);
    // Watched for focus-out, so the quantity is parsed as soon as the field is left.
    edSkaits->installEventFilter(this);
    // The combo box hands its keys to its line edit, which says Enter so.
    connect(cbCena->lineEdit(), &QLineEdit::returnPressed, this, &TfmCenasIzvele::btnSaglabatClick);
}

void TfmCenasIzvele::Clear() {
    edTeksts->clear();
    edSkaits->clear();
    cbCena->clear();
    cbCena->setEditText(QString());
    m_prices.clear();
    edAtlikums->clear();
    cbVirsraksts->setChecked(false);
}

void TfmCenasIzvele::EnableAmounts(bool on) {
    edSkaits->setEnabled(on);
    cbCena->setEnabled(on);
    edAtlikums->setEnabled(on);
}

void TfmCenasIzvele::ShowStock() {
    double stock = 0;
    // If the read fails, stock keeps its 0 and 0.00 is shown.
    widgets::TryDataAction(this, [&] { stock = ReadStock(m_db, m_line.goods, m_line.department); });
    edAtlikums->setText(QString::number(stock, 'f', 2));
}

std::optional<kit::GoodsLine> TfmCenasIzvele::Execute(const kit::GoodsLine& line) {
    Clear();
    m_line = line;
    using Mode = kit::GoodsLine::Mode;
    if (line.mode == Mode::Goods) {
        edTeksts->setText(line.text);
        // An absent quantity shows as an empty field, which TakeQuantity reads back as absent.
        edSkaits->setText(line.quantity ? PriceText(*line.quantity) : QString());
        // Only edit text: an edited line has no price entries until "Preces" is used, so saving
        // parses this text as a typed price.
        cbCena->setEditText(PriceText(line.price));
        cbVirsraksts->setChecked(line.bold);
        EnableAmounts(true);
        ShowStock();
    } else {
        // A non-goods line drops any goods key, so saving stores it as free text.
        m_line.goods = 0;
        if (line.mode == Mode::FreeText) {
            edTeksts->setText(line.text);
            cbVirsraksts->setChecked(line.bold);
        } else {
            // Any other mode starts with the empty controls left by Clear and zero amounts.
            m_line.quantity = 0;
            m_line.price = 0;
            m_line.bold = false;
        }
        EnableAmounts(false);
    }
    setResult(QDialog::Rejected);
    edTeksts->setFocus();
    // The line is returned only on accept, which only btnSaglabatClick calls.
    if (widgets::Dialogs::exec(*this) != QDialog::Accepted) return std::nullopt;
    return m_line;
}

void TfmCenasIzvele::btnPrecesClick() {
    if (!m_chooseGoods) return;
    const int goods = m_chooseGoods(m_line.department);
    // Nothing chosen: a line that still has no goods item keeps its amount fields disabled, and
    // one that has a goods item keeps its values.
    if (goods <= 0) {
        if (m_line.goods <= 0) EnableAmounts(false);
        return;
    }
    widgets::TryDataAction(this, [&] {
        // Both database reads come before m_line or any control changes, so a failed read leaves
        // the dialog as it was.
        const QString name = ReadGoodsName(m_db, goods);
        std::vector<PriceEntry> prices =
            ReadPriceEntries(m_db, goods, m_line.client, m_session.ForbiddenPrices);
        m_line.goods = goods;
        EnableAmounts(true);
        edTeksts->setText(name.left(kTextWidth));
        ShowStock();
        edSkaits->setText("1");
        m_line.quantity = 1;
        m_prices = std::move(prices);
        cbCena->clear();
        for (const PriceEntry& p : m_prices) cbCena->addItem(p.caption);
        // The first entry is selected; with no entries the price box is left empty, which saves as
        // price 0.
        cbCena->setCurrentIndex(m_prices.empty() ? -1 : 0);
        if (m_prices.empty()) cbCena->setEditText(QString());
        // A goods line is not a heading.
        cbVirsraksts->setChecked(false);
    });
}

void TfmCenasIzvele::cbVirsrakstsClick(bool checked) {
    // Unticking does nothing; ticking makes the line a heading and drops the goods key, quantity,
    // price and entries, so saving stores it as free text.
    if (!checked) return;
    m_line.goods = 0;
    m_line.quantity = 0;
    m_line.price = 0;
    edSkaits->clear();
    cbCena->clear();
    cbCena->setEditText(QString());
    m_prices.clear();
    edAtlikums->clear();
    EnableAmounts(false);
}

bool TfmCenasIzvele::TakeQuantity() {
    // An emptied field is no quantity (a price-only line), not the number
    // it held before.
    if (edSkaits->text().trimmed().isEmpty()) {
        m_line.quantity.reset();
        return true;
    }
    // An empty optional means the text is not a number; the field then takes focus and saving
    // stops.
    const std::optional<double> quantity = ParseAmount(edSkaits->text());
    if (!quantity) {
        widgets::Dialogs::error(this, "Nekorekts skaits!");
        edSkaits->setFocus();
        return false;
    }
    m_line.quantity = *quantity;
    return true;
}

bool TfmCenasIzvele::eventFilter(QObject* watched, QEvent* event) {
    // Parsed only while the field is enabled and the dialog shown, so focus leaving during setup
    // or closing raises no error.
    if (watched == edSkaits && event->type() == QEvent::FocusOut && edSkaits->isEnabled() &&
        isVisible())
        TakeQuantity();
    return QDialog::eventFilter(watched, event);
}

void TfmCenasIzvele::btnSaglabatClick() {
    // Quantity and price are read only for a goods line; text lines keep the amounts that Execute
    // or the heading tick set.
    if (m_line.goods > 0) {
        if (!TakeQuantity()) return;
        // A chosen entry gives its price; any other text is a typed price.
        const int entry = cbCena->findText(cbCena->currentText(), Qt::MatchExactly);
        // The bounds check keeps the index inside m_prices even if the combo holds more entries.
        if (entry >= 0 && entry < int(m_prices.size()) && !cbCena->currentText().isEmpty()) {
            m_line.price = m_prices[entry].price;
        } else if (!cbCena->currentText().trimmed().isEmpty()) {
            const std::optional<double> price = ParseAmount(cbCena->currentText());
            if (!price) {
                widgets::Dialogs::error(this, "Cena ievadīta nepareizi!");
                cbCena->setFocus();
                return;
            }
            m_line.price = *price;
        } else {
            m_line.price = 0;
        }
    }
    m_line.text = edTeksts->text().trimmed();
    m_line.bold = cbVirsraksts->isChecked();
    // A heading without goods carries no amounts.
    if (m_line.goods <= 0 && m_line.bold) {
        m_line.quantity = 0;
        m_line.price = 0;
    }
    // The mode follows the goods key alone, so headings are saved as FreeText.
    m_line.mode = m_line.goods > 0 ? kit::GoodsLine::Mode::Goods : kit::GoodsLine::Mode::FreeText;
    accept();
}

void TfmCenasIzvele::btnAizvertClick() {
    // Clears the held line, so Line() after this close holds no goods or amounts; Execute returns
    // nothing in this case.
    m_line.price = 0;
    m_line.quantity = 0;
    m_line.goods = 0;
    m_line.text.clear();
    reject();
}

}  // namespace dx::goods
