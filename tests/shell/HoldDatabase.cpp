// Test helper, a second program on the same computer: attaches to the
// database file given as its argument with the embedded engine (which locks
// the file for this process), prints "attached", and holds the attachment
// until its standard input ends, then detaches.
#include <iostream>
#include <string>

#include "db/Database.h"
#include "db/DbError.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: dx_hold_database FILE\n";
        return 2;
    }
    try {
        dx::db::ConnectParams params;
        params.location = QString::fromLocal8Bit(argv[1]);
        auto database = dx::db::Database::attach(params);
        std::cout << "attached" << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        database->detach();
    } catch (const dx::db::DbError& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 0;
}
