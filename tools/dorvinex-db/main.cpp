/*
 * Starts the command-line tool. It drops the program path from the arguments and passes the rest,
 * stdout, stderr and processInput() to runDbTool.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "tools/dorvinex-db/DbTool.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    return dx::tools::runDbTool(args, out, err, dx::tools::processInput());
}
