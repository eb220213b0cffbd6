/*
 * Builds the layer's exceptions and the process-wide loss hook. DbError keeps the operation and
 * the text apart, while what() joins them as "where: message". ConnectionLost adds a weak
 * reference to the Database, the attachment's generation and whether the server fell silent.
 * NoticeLoss passes each loss to whatever hook SetLossHook installed last.
 */
#include "db/DbError.h"

namespace dx::db {

DbError::DbError(QString where, QString message, int sqlCode, long engineCode)
    : std::runtime_error((where + ": " + message).toStdString()),
      m_where(std::move(where)),
      m_message(std::move(message)),
      m_sqlCode(sqlCode),
      m_engineCode(engineCode) {}

ConnectionLost::ConnectionLost(QString where, QString message, long engineCode,
                               std::weak_ptr<Database*> db, bool serverSilent,
                               unsigned generation)
    : DbError(std::move(where), std::move(message), 0, engineCode),
      m_db(std::move(db)),
      m_serverSilent(serverSilent),
      m_generation(generation) {}

Database* ConnectionLost::database() const {
    const auto db = m_db.lock();
    // Once the shared self pointer is gone the lock yields nothing, so a loss that outlives its
    // Database gives nullptr.
    return db ? *db : nullptr;
}

namespace {

LossHook& lossHook() {
    // There is one hook for the whole process: SetLossHook replaces it and never adds a second.
    static LossHook hook;
    return hook;
}

}  // namespace

void SetLossHook(LossHook hook) { lossHook() = std::move(hook); }

void NoticeLoss(const ConnectionLost& lost) {
    // With no hook installed (or an empty one), nothing is reported and the caller just throws.
    if (lossHook()) lossHook()(lost);
}

// The code point is printed as upper-case hexadecimal padded to four digits: 0x3b1 gives "03B1",
// and 0x1F600 stays "1F600".
EncodingError::EncodingError(char32_t character)
    : DbError("encode",
              QString("Simbola \"%1\" (U+%2) datu bāzes kodu tabulā windows-1257 nav: to nevar ne "
                      "saglabāt, ne meklēt.")
                  .arg(QString::fromUcs4(&character, 1))
                  .arg(QString::number(uint(character), 16).rightJustified(4, '0').toUpper())),
      m_character(character) {}

}  // namespace dx::db
