/*
 * Keeps the fixed table of record kinds in a function-local static that is built on the first call
 * and never rebuilt. KindOf scans that table by flag and returns a pointer into the same static
 * vector, so every pointer it hands out stays valid until the program ends.
 */
#include "datamanagement/logic/RecordKinds.h"

namespace dx::datamanagement {

const std::vector<RecordKind>& RecordKinds() {
    static const std::vector<RecordKind> kinds = {
        {"PR", "O_PROJEKTI", "Projekti", "Projekti (PR) ", "projekti_check"},
        {"DR", "O_DOKREG_HEAD", "Dokumenti", "Dokumenti (DR) ", "dokumenti_check"},
        {"SP", "O_SERVIS_PIET", "Servisa pieteikumi", "Servisa pieteikumi (SP) ",
         "servisa_piet_check"},
        {"SI", "O_SERVIS_IZP", "Servisa izpildes lapas", "Servisa izpildes lapas (SI) ",
         "servisa_izp_lapas_check"},
        {"RP", "O_REALIZ_PIET", "Realizācijas pieteikumi", "Realizācijas pieteikumi (RP) ",
         "realiz_piet_check"},
        {"RI", "O_REALIZ_IZP", "Realizācijas izpildes lapas",
         "Realizācijas izpildes lapas (RI) ", "realiz_izp_lapas_check"},
    };
    return kinds;
}

const RecordKind* KindOf(const QString& flag) {
    // The whole text is compared exactly and case-sensitively, so "dr" or "DR " matches no kind
    // and gives nullptr.
    for (const RecordKind& kind : RecordKinds())
        if (flag == QLatin1String(kind.flag)) return &kind;
    return nullptr;
}

}  // namespace dx::datamanagement
