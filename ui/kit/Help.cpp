/*
 * Reads the Markdown user guide from a Qt resource once, splits it into chapters, and maps window
 * names to chapters. HelpWindow shows a contents list that a search narrows, beside the text of
 * the current chapter. Contents rows store guide indexes rather than positions, so selection
 * survives filtering. m_current ties the list, the text and the search together. ShowHelp finds
 * the one help window under the top-level owner, or creates and places it.
 */
#include "kit/Help.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "widgets/Placement.h"

namespace dx::kit {
namespace {

const QString kGuideResource = QStringLiteral(":/help/rokasgramata.md");
const QString kFirstChapter = QStringLiteral("Par rokasgrāmatu");

}  // namespace

// Example: "intro\n## A\n<!-- logi: X Y -->\ntext" gives the first chapter with text "intro", then
// chapter "A" with windows X and Y and text "## A\ntext". The heading stays in the text so the
// chapter shows its title.
std::vector<GuideChapter> ReadGuide(const QString& markdown) {
    static const QRegularExpression windowsLine(QStringLiteral(R"(^<!--\s*logi:(.*)-->\s*$)"));
    std::vector<GuideChapter> chapters;
    GuideChapter current{kFirstChapter, {}, {}};
    QStringList lines;
    auto finish = [&] {
        current.text = lines.join('\n').trimmed();
        // The first chapter is dropped only when nothing stands before the first heading. Later
        // chapters always hold their heading line.
        if (!current.text.isEmpty() || current.title != kFirstChapter) chapters.push_back(current);
        lines.clear();
    };
    for (const QString& line : markdown.split('\n')) {
        if (line.startsWith(QLatin1String("## "))) {
            finish();
            current = {line.mid(3).trimmed(), {}, {}};
            lines << line;
            continue;
        }
        if (const auto match = windowsLine.match(line.trimmed()); match.hasMatch()) {
            // A window line anywhere in a chapter counts, and several lines add up. Splitting on
            // spaces with empty parts skipped takes care of the spaces around the names.
            current.windows << match.captured(1).split(' ', Qt::SkipEmptyParts);
            continue;
        }
        lines << line;
    }
    finish();
    return chapters;
}

const std::vector<GuideChapter>& Guide() {
    // Read on first use only. A missing resource gives an empty guide, and then the contents list
    // is empty and ShowChapter ignores every index.
    static const std::vector<GuideChapter> guide = [] {
        QFile file(kGuideResource);
        if (!file.open(QIODevice::ReadOnly)) return std::vector<GuideChapter>{};
        return ReadGuide(QString::fromUtf8(file.readAll()));
    }();
    return guide;
}

int ChapterOf(const std::vector<GuideChapter>& chapters, const QString& window) {
    // When several chapters name the same window, the first one wins.
    for (int i = 0; i < int(chapters.size()); ++i)
        if (chapters[i].windows.contains(window)) return i;
    return -1;
}

std::vector<int> ChaptersHolding(const std::vector<GuideChapter>& chapters, const QString& text) {
    const QString wanted = text.trimmed();
    std::vector<int> found;
    // Titles match as well, because each heading chapter's text starts with its "## " line; the
    // first chapter's title is not in its text. Blank text lists every chapter.
    for (int i = 0; i < int(chapters.size()); ++i)
        if (wanted.isEmpty() || chapters[i].text.contains(wanted, Qt::CaseInsensitive))
            found.push_back(i);
    return found;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("THelp");
    setWindowTitle(QStringLiteral("Palīdzība - Dorvinex lietotāja rokasgrāmata"));
    edMeklet = new QLineEdit(this);
    edMeklet->setObjectName("edMeklet");
    edMeklet->setPlaceholderText(QStringLiteral("Meklēt rokasgrāmatā"));
    edMeklet->setClearButtonEnabled(true);
    lbSaturs = new QListWidget(this);
    lbSaturs->setObjectName("lbSaturs");
    tbTeksts = new QTextBrowser(this);
    tbTeksts->setObjectName("tbTeksts");
    tbTeksts->setOpenExternalLinks(false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* contents = new QLabel(QStringLiteral("&Saturs"), left);
    contents->setBuddy(lbSaturs);
    leftLayout->addWidget(edMeklet);
    leftLayout->addWidget(contents);
    leftLayout->addWidget(lbSaturs, 1);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(tbTeksts);
    split->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(split);

    // m_current is still -1 here, so no row is selected yet.
    fillContents(ChaptersHolding(Guide(), {}));
    connect(edMeklet, &QLineEdit::textChanged, this, &HelpWindow::Search);
    connect(lbSaturs, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 while the list is being cleared. Item data is the guide index, since a
        // search removes rows.
        if (row >= 0) ShowChapter(lbSaturs->item(row)->data(Qt::UserRole).toInt());
    });
    // A link to another chapter ("#title") opens it.
    connect(tbTeksts, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString title = url.fragment();
        for (int i = 0; i < int(Guide().size()); ++i)
            if (Guide()[i].title.compare(title, Qt::CaseInsensitive) == 0) ShowChapter(i);
    });
    resize(900, 640);
}

void HelpWindow::fillContents(const std::vector<int>& chapters) {
    // The blocker keeps clearing and reselecting from emitting currentRowChanged and re-entering
    // ShowChapter.
    const QSignalBlocker quiet(lbSaturs);
    lbSaturs->clear();
    for (int index : chapters) {
        auto* item = new QListWidgetItem(Guide()[index].title, lbSaturs);
        item->setData(Qt::UserRole, index);
        // The current chapter is selected again only if the filtered list still holds it.
        if (index == m_current) lbSaturs->setCurrentItem(item);
    }
}

void HelpWindow::ShowChapter(int index) {
    // Out-of-range indexes, -1 included, are ignored and leave the current chapter as it is.
    if (index < 0 || index >= int(Guide().size())) return;
    m_current = index;
    tbTeksts->setMarkdown(Guide()[index].text);
    for (int row = 0; row < lbSaturs->count(); ++row)
        if (lbSaturs->item(row)->data(Qt::UserRole).toInt() == index) {
            const QSignalBlocker quiet(lbSaturs);
            lbSaturs->setCurrentRow(row);
        }
    // After setMarkdown, find selects the first match of the search text in the new chapter.
    if (!edMeklet->text().trimmed().isEmpty()) tbTeksts->find(edMeklet->text().trimmed());
}

void HelpWindow::Search(const QString& text) {
    const std::vector<int> found = ChaptersHolding(Guide(), text);
    fillContents(found);
    if (found.empty()) return;
    // Keeps the current chapter when it still matches, otherwise shows the first match. When
    // nothing matches, the old text stays beside an empty list.
    if (std::find(found.begin(), found.end(), m_current) == found.end())
        ShowChapter(found.front());
    else
        ShowChapter(m_current);
}

HelpWindow* ShowHelp(QWidget* from, const QString& window) {
    // One help window, owned by the program's first window.
    QWidget* owner = from ? from->window() : nullptr;
    while (owner && owner->parentWidget()) owner = owner->parentWidget()->window();
    // Found by the objectName the constructor sets. With no owner, each call makes a new
    // parentless window.
    HelpWindow* help = owner ? owner->findChild<HelpWindow*>("THelp") : nullptr;
    const bool first = !help;
    if (first) help = new HelpWindow(owner);
    const int chapter = ChapterOf(Guide(), window);
    // A window no chapter names gets chapter 0.
    help->ShowChapter(chapter >= 0 ? chapter : 0);
    // Placement happens only on creation, so later calls keep wherever the user moved the window.
    if (first && owner) {
        const QScreen* screen = owner->screen();
        if (screen)
            help->setGeometry(widgets::FirstPlacement(
                screen->availableGeometry(), owner->isVisible() ? owner->frameGeometry() : QRect(),
                help->size(), widgets::FrameMargins(owner)));
    }
    help->show();
    // An existing window may be hidden behind others, so it is raised and activated as well as
    // shown.
    help->raise();
    help->activateWindow();
    return help;
}

}  // namespace dx::kit
