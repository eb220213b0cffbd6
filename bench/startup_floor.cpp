// The floor of the start-up benchmark (see startup_bench): a bare Qt dialog
// with the login dialog's controls, linked with Qt Widgets alone.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "bench/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Dorvinex");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Datubāzes izvēle:", &dialog), 0, 0);
    grid->addWidget(new QComboBox(&dialog), 1, 0);
    grid->addWidget(new QLabel("Lietotājs", &dialog), 2, 0);
    grid->addWidget(new QLineEdit(&dialog), 3, 0);
    grid->addWidget(new QLabel("Parole", &dialog), 4, 0);
    grid->addWidget(new QLineEdit(&dialog), 5, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton("Labi", &dialog));
    buttons->addWidget(new QPushButton("Atcelt", &dialog));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(new QStatusBar(&dialog));
    dialog.setMinimumWidth(360);
    dx::bench::ShowAndStamp(dialog);
    return 0;
}
