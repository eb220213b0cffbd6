/*
 * Shows a piece of work in the status bar of the QMainWindow that holds `where`. The text goes
 * into the label `sbPanel1`, and a bar named `pbStatus` counts `steps` steps; it is made on first
 * use and reused after that. The destructor puts back the label's earlier text and hides the bar,
 * and Step moves the bar on by one. When there is no such window or widget, each part does
 * nothing.
 */
#include "kit/StatusProgress.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace dx::kit {

StatusProgress::StatusProgress(QWidget* where, const QString& text, int steps) {
    auto* window = where ? qobject_cast<QMainWindow*>(where->window()) : nullptr;
    QStatusBar* bar =
        window ? window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar) return;
    m_panel = bar->findChild<QLabel*>("sbPanel1");
    m_bar = bar->findChild<QProgressBar*>("pbStatus");
    if (!m_bar) {
        m_bar = new QProgressBar(bar);
        m_bar->setObjectName("pbStatus");
        m_bar->setMaximumWidth(160);
        m_bar->setTextVisible(false);
        bar->addPermanentWidget(m_bar);
    }
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    m_bar->show();
    if (m_panel) {
        m_before = m_panel->text();
        m_panel->setText(text);
    }
    bar->repaint();
}

StatusProgress::~StatusProgress() {
    if (m_panel) m_panel->setText(m_before);
    if (m_bar) m_bar->hide();
}

void StatusProgress::Step() {
    if (!m_bar) return;
    m_bar->setValue(m_bar->value() + 1);
    m_bar->repaint();
}

}  // namespace dx::kit
