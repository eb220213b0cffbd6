// A working day of the demo firm: each agent's day marks, then the sheets
// and sales contacts booked for the day, laid out one after another with
// their periods, parts, write-outs and orders.

#include <algorithm>

#include "tools/dorvinex-db/DemoModel.h"

namespace dx::tools {

using namespace demotext;

namespace {

// Minutes after midnight (1020 = 17:00); work that starts at or after 17:30 is booked as overtime.
constexpr int kDayEnd = 17 * 60;  // normal working time ends; later is overtime

// Next actions picked at random for sales sheets that are not closed.
const QStringList kNextActions = {"Sazvanīties", "Aizbraukt pie klienta", "Nosūtīt e-mail",
                                  "Nosūtīt līgumu", "Nosūtīt piedāvājumu"};

// A negative minute count is the "none" mark of a period slot and becomes a null column; any other
// value is written as a clock time.
QVariant timeOrNull(int minutes) { return minutes < 0 ? QVariant() : QVariant(clock(minutes)); }

}  // namespace

// ---------------------------------------------------------------------------
// A working day: day marks, then the sheets laid out one after another

void DemoData::Impl::writeMark(int agent, int day, int kind, int at, const QString& end) {
    // Day marks use kind 0 for arriving or returning and kind 1 for leaving. TIME_END is the
    // announced return as text, and "23:59" means not back today.
    m_wMark->set("ISNODALA", 1)
        .set("ISAGENTS", m_agents[std::size_t(agent)].isn)
        .set("ISKLIENT", 1)
        .set("DATUMS", dateOf(day))
        .set("DATU_VEIDS", kind)
        .set("TIME_START", clock(at))
        .set("TIME_END", end)
        .insert();
}

// Takes the sheets planned for this day and, per agent, lays them out in time. It then writes the
// agent's day marks first and the sheets after them, so the marks are inserted in the order they
// were made.
void DemoData::Impl::workDay(int day) {
    // The day's plan is moved out and the slot is cleared, so a day is never worked twice. Sheets
    // planned for a non-working day are still taken and then dropped by the return below.
    std::vector<DemoPlannedSheet> list = std::move(m_pending[std::size_t(day)]);
    m_pending[std::size_t(day)].clear();
    std::vector<std::vector<int>> perAgent(m_agents.size());
    // Indices into list, grouped by the agent each planned sheet belongs to.
    for (int i = 0; i < int(list.size()); ++i) perAgent[std::size_t(list[std::size_t(i)].agent)].push_back(i);
    if (!isWorkDay(day)) return;

    for (int a = 0; a < int(m_agents.size()); ++a) {
        const DemoAgent& agent = m_agents[std::size_t(a)];
        const Away away = agent.away[std::size_t(day)];
        // A sick agent gets a single leaving mark with no return, between 7:30 and about 8:30, and
        // no sheets.
        if (away == Away::Sick) {
            writeMark(a, day, 1, 7 * 60 + 30 + 5 * m_rnd.uniform(0, 12), "23:59");
            continue;
        }
        // Other kinds of absence write nothing at all for the day.
        if (away != Away::No) continue;

        // Lay the day out: each entry starts when the one before ended.
        struct Slot {
            int index;
            // Four start/end pairs in the order of the TIME_START…_CELA_VIRS columns: 0-1 work,
            // 2-3 travel, 4-5 overtime work, 6-7 overtime travel.
            std::array<int, 8> periods;  // normal, travel, overtime, overtime travel; -1 = none
            int from, to;                 // for sales contacts
            bool away;                    // away from the office
            int back;                     // when back in the office
        };
        std::vector<Slot> layout;
        // The agent's usual arrival shifted in 5-minute steps; the first entry starts a few
        // 5-minute steps later.
        const int arrival = agent.arrival + 5 * m_rnd.uniform(-3, 4);
        int t = arrival + 5 * m_rnd.uniform(1, 4);
        std::vector<int>& todo = perAgent[std::size_t(a)];
        // Evening entries move to the end while the others keep their order, so the 18:00 jump
        // below never pulls daytime work into the evening.
        std::stable_partition(todo.begin(), todo.end(), [&](int i) { return !list[std::size_t(i)].evening; });
        for (int index : todo) {
            const DemoPlannedSheet& s = list[std::size_t(index)];
            Slot slot{index, {-1, -1, -1, -1, -1, -1, -1, -1}, 0, 0, false, 0};
            if (s.evening) t = std::max(t, 18 * 60 + 5 * m_rnd.uniform(0, 12));
            // No entry starts after 21:00, even when earlier entries ran late.
            t = std::min(t, 21 * 60);
            if (s.service) {
                int work = s.work;
                const int travel = s.travel;
                auto& p = slot.periods;
                int workStart = t + travel;
                // Work is cut to end at 23:30, with at least 5 minutes kept. For example, a start
                // at 23:00 with 60 minutes planned keeps 30 minutes.
                if (workStart + work > 23 * 60 + 30) work = std::max(5, 23 * 60 + 30 - workStart);
                const int workEnd = workStart + work;
                bool overtime = false;
                if (travel > 0) {
                    // An outbound drive that starts at or after 17:30 counts entirely as overtime
                    // travel.
                    if (t >= kDayEnd + 30) p[6] = t, p[7] = workStart;  // all of it in overtime
                    else p[2] = t, p[3] = workStart;
                }
                if (workStart >= kDayEnd + 30) {
                    p[4] = workStart, p[5] = workEnd, overtime = true;
                } else if (workEnd > kDayEnd + 30 && workStart < kDayEnd && m_rnd.chance(0.5)) {
                    p[0] = workStart, p[1] = kDayEnd, p[4] = kDayEnd, p[5] = workEnd, overtime = true;
                } else {
                    p[0] = workStart, p[1] = workEnd;
                }
                int end = workEnd;
                // The drive back is booked only after overtime work whose outbound drive was in
                // normal time, and only if it ends by 23:50. It then moves the next start to the
                // end of that drive.
                if (overtime && travel > 0 && p[6] < 0 && workEnd + travel <= 23 * 60 + 50) {
                    p[6] = workEnd, p[7] = workEnd + travel;  // the drive back, after hours
                    end = p[7];
                }
                slot.away = travel > 0;
                // The return to the office always includes the drive back, whether or not that
                // drive was booked as a period.
                slot.back = workEnd + travel;
                t = end;
            } else {
                const int length = s.work;
                const int travel = s.travel;
                // The contact starts after the travel time, but never later than 23:00, and ends
                // by 23:55.
                slot.from = std::min(t + travel, 23 * 60);
                slot.to = std::min(slot.from + length, 23 * 60 + 55);
                slot.away = travel > 0;
                slot.back = slot.to + travel;
                t = slot.to;
            }
            layout.push_back(slot);
            // A gap of 0 to 15 minutes in 5-minute steps before the next entry.
            t += 5 * m_rnd.uniform(0, 3);
        }

        // Day marks, in the order they were made: arrival, leaving with the
        // announced return (or not coming back today), return.
        writeMark(a, day, 0, arrival, clock(arrival));
        int leave = -1, back = -1;
        for (const Slot& s : layout) {
            if (!s.away) continue;
            const DemoPlannedSheet& p = list[std::size_t(s.index)];
            // Leaving time is the start of the first booked outbound drive. For sales it is from
            // minus the travel time, since back − to equals the travel.
            const int start = p.service ? (s.periods[2] >= 0 ? s.periods[2] : s.periods[6]) : s.from - (s.back - s.to);
            // Only the first away entry sets the leaving time; the return is the latest return
            // over all entries.
            if (leave < 0) leave = std::max(start, arrival);
            back = std::max(back, s.back);
        }
        if (leave >= 0) {
            // The announced return is rounded up to a half hour. For example, back at 16:47 (1007)
            // gives (1036/30)·30 = 1020, so "17:00". Anything later than 18:00 is announced as not
            // returning.
            const int slot = (back + 29) / 30 * 30;
            if (slot > 18 * 60) {
                writeMark(a, day, 1, leave, "23:59");
            } else {
                writeMark(a, day, 1, leave, clock(slot));
                writeMark(a, day, 0, std::max(back, leave), clock(std::max(back, leave)));
            }
        } else if ((agent.role == Role::Office || agent.role == Role::Manager) && m_rnd.chance(0.1)) {
            const int lunch = 12 * 60 + 5 * m_rnd.uniform(0, 4);
            writeMark(a, day, 1, lunch, "13:00");
            const int returned = 12 * 60 + 55 + 5 * m_rnd.uniform(0, 3);
            writeMark(a, day, 0, returned, clock(returned));
        }

        // The sheets are written only after all the marks, in the laid-out order.
        for (const Slot& s : layout) {
            const DemoPlannedSheet& p = list[std::size_t(s.index)];
            if (p.service) writeServiceSheet(p, day, s.periods);
            else writeSalesSheet(p, day, s.from, s.to);
        }
    }
}

// Writes one service sheet for a planned visit, together with its parts lines and repair line,
// and, if planned, a warehouse invoice and a customer order. Each of these is written through the
// writers' set/insert chain.
void DemoData::Impl::writeServiceSheet(const DemoPlannedSheet& s, int day, const std::array<int, 8>& periods) {
    const DemoServiceRequest& r = *s.service;
    const DemoKind& k = m_kinds[std::size_t(s.kind)];
    const DemoAgent& agent = m_agents[std::size_t(s.agent)];
    const DemoClient& c = m_clients[std::size_t(r.client)];
    const QDate date = dateOf(day);
    const DemoItem* item = r.item >= 0 ? &m_items[std::size_t(r.item)] : nullptr;
    const QString device = item ? m_goods[std::size_t(item->goods)].name : "iekārta";
    const QString product = r.product >= 0 ? products()[r.product] : "programma";
    // A contract kind of "-" means the client has no service contract.
    const bool contract = c.contractKind != "-";
    const bool travel = periods[2] >= 0 || periods[6] >= 0;
    // Transport is billed only for a trip to a client without a contract, and then only 70 % of
    // the time.
    const bool transport = travel && !contract && m_rnd.chance(0.7);
    QString ligVeids = c.contractKind;
    // A device still within its warranty months from the sale date gets the contract kind "GAR"
    // instead of "-".
    if (ligVeids == "-" && item && item->sold.isValid() &&
        item->sold.addMonths(m_goods[std::size_t(item->goods)].warrantyMonths) >= date)
        ligVeids = "GAR";

    m_wSheet->set("ISPARENT", r.isn)
        .set("ISPARENT_FLAG", "SP")
        .set("ISAGENTS", agent.isn)
        .set("ISKLIENT", c.isn)
        .set("ISNODALA", agent.dept)
        .set("DATUMS", date)
        .set("DATU_VEIDS", k.isn)
        .set("TIME_START", timeOrNull(periods[0]))
        .set("TIME_END", timeOrNull(periods[1]))
        .set("TIME_START_CELA", timeOrNull(periods[2]))
        .set("TIME_END_CELA", timeOrNull(periods[3]))
        .set("TIME_START_VIRS", timeOrNull(periods[4]))
        .set("TIME_END_VIRS", timeOrNull(periods[5]))
        .set("TIME_START_CELA_VIRS", timeOrNull(periods[6]))
        .set("TIME_END_CELA_VIRS", timeOrNull(periods[7]))
        .set("KM", travel ? std::min(32000, 2 * c.distanceKm + m_rnd.uniform(0, 6)) : 0)
        .set("PIEZIMES", workDone(m_rnd, k.text, device, product))
        .set("NEATB_JAUT", m_rnd.chance(0.15) ? QVariant(realProblem(m_rnd)) : QVariant())
        .set("NAV_IZPILD", int(s.notFinished))
        .set("PASUT_NR", r.number)
        .set("PASUT_DAT", r.date)
        .set("PASUT_PUNKTS", "-")
        .set("REK_DARBS", int(!contract && m_rnd.chance(0.6)))
        .set("REK_TRANSP", int(transport))
        .set("TRANS_PROC", transport ? (m_rnd.chance(0.8) ? 100.0 : 50.0) : 0.0)
        .set("LIG_VEIDS", ligVeids)
        .set("IR_VEIDOTS_PAS", int(s.order))
        .set("IR_VEIDOTS_IZR", int(s.writeOut))
        .set("ADRESE", r.address)
        .set("TELEFONS", r.phone)
        .set("PERSONA", r.person)
        .set("NOR_STATUS", r.rejected ? QVariant("T") : QVariant());
    // Only sheets older than the last 20 days of the data are checked. They are first checked 1–10
    // days later, and a tenth get a second check.
    if (day < m_days - 20 && m_rnd.chance(0.6)) {
        const DemoAgent& checker = m_agents[0];  // the manager checks the sheets
        m_wSheet->set("PARB_D1", date.addDays(m_rnd.uniform(1, 10)))
            .set("PARB_TEXT1", checker.name)
            .set("PARB_OK1", int(m_rnd.chance(0.95)));
        if (m_rnd.chance(0.1))
            m_wSheet->set("PARB_D2", date.addDays(m_rnd.uniform(11, 20))).set("PARB_TEXT2", checker.name).set("PARB_OK2", 1);
    }
    // Sheets of the first kind take the next number from the shared route-sheet counter.
    if (s.kind == 0) m_wSheet->set("MARS_LAPAS_NUM", ++m_routeSheet);
    static const char* changed[] = {"IZMGREVO", "IZMTALMOR", "IZMVESKO", "IZMBRUDIN", "IZMDORVINEX", "IZMKASVIO"};
    // One flag per product column, set only for the request's product. The order follows
    // products().
    for (int i = 0; i < 6; ++i) m_wSheet->set(changed[i], int(r.product == i));
    // The counter on a sold copier grows 45 a day. For example, 100 days after the sale gives 4500
    // plus up to 40.
    if (item && m_goods[std::size_t(item->goods)].kind == GoodsKind::Copier && item->sold.isValid())
        m_wSheet->set("SKAITITAJS", int(std::max<qint64>(0, item->sold.daysTo(date))) * 45 + m_rnd.uniform(0, 40));
    // The sheet's key, which links the parts and repair lines below.
    const int isn = m_wSheet->insert();

    // Sum of the parts at full price, used as the invoice total.
    double total = 0;
    for (const DemoPart& part : s.parts) {
        const DemoGoods& g = m_goods[std::size_t(part.goods)];
        m_wDetail->set("ISSIZP", isn).set("ISPRECE", g.isn).set("TEXT", g.name).set("CENA", g.price).set("SKAITS", part.quantity).insert();
        total += g.price * part.quantity;
    }
    if (s.repaired && item) {
        const DemoGoods& g = m_goods[std::size_t(item->goods)];
        m_wDetail->set("ISSIZP_REMONTS", isn).set("ISPRECE", g.isn).set("ISSN", item->isn).set("TEXT", g.name).set("SKAITS", 1.0).insert();
    }
    // Parts written out to a warehouse invoice, or ordered, from the sheet;
    // prices go over without the 18 % tax.
    if (s.writeOut && !s.parts.empty()) {
        // Latest of work end, overtime end and outbound travel end. Unused periods are -1 and drop
        // out of the max.
        const int end = std::max(periods[1], std::max(periods[5], periods[3]));
        // The invoice counts as paid once more days have passed since the sheet date than the
        // client's payment term.
        const int invoice =
            m_wInvoice->set("ISKLIENT", c.isn)
                .set("ISNODALA", agent.dept)
                .set("ISAGENTS", agent.isn)
                .set("ISMASINA", 1)
                .set("NR_PAVADZ", QString("DX%1").arg(++m_invoiceNumber))
                .set("PIECENOJ", 0.0)
                .set("DAT_ATKR", date)
                .set("APM_LIDZ", date.addDays(c.konsign))
                .set("APMAKSVEID", c.paymentKind)
                .set("ADRESEFREE", r.address)
                .set("IEVKODS", agent.login)
                .set("IEVDAT", date)
                .set("IEVLAIKS", clock(std::clamp(end, 0, 23 * 60 + 50) + 5) + ":00")
                .set("DATUMS", date)
                .set("KOPSUMMA", total)
                .set("APMAKS_SUM", date.daysTo(m_today) > c.konsign ? total : 0.0)
                .insert();
        for (const DemoPart& part : s.parts) {
            const DemoGoods& g = m_goods[std::size_t(part.goods)];
            m_wInvoiceLine->set("ISPAVOUT", invoice).set("ISPRECE", g.isn).set("DAUDZUMS", part.quantity)
                .set("PIECENOJ", 0.0).set("CENA", g.price * 0.847457627118644).set("NODOKLIS", 18.0).insert();
        }
    }
    if (s.order && !s.parts.empty()) {
        // Orders from service sheets are booked to department 1 and agent 1 rather than to the
        // sheet's agent.
        const int order = m_wOrder->set("ISNODALA", 1).set("ISAGENTS", 1).set("DATUMS", date)
                              .set("ISKLIENT", c.isn).set("PIEGADPIRCEJS", 2).insert();
        for (const DemoPart& part : s.parts) {
            const DemoGoods& g = m_goods[std::size_t(part.goods)];
            m_wOrderLine->set("ISPASPAV", order).set("ISPRECE", g.isn).set("DAUDZUMS", part.quantity)
                .set("CENA", g.price * 0.847457627118644).set("ATLAIDE", 0.0).set("NODOKLIS", 18.0)
                .set("APSTIPRIN_DAUDZ", part.quantity).insert();
        }
    }
}

// Writes one sales contact sheet. For a price offer it adds the offer texts and goods lines; for a
// won sale it adds a warehouse order.
void DemoData::Impl::writeSalesSheet(const DemoPlannedSheet& s, int day, int from, int to) {
    const DemoSalesRequest& r = *s.sales;
    const DemoAgent& agent = m_agents[std::size_t(s.agent)];
    const DemoClient& c = m_clients[std::size_t(r.client)];
    const QDate date = dateOf(day);
    static const QStringList finals = {"Noslēgts līgums", "Ir izpildīts.", "Noraidīts", "Nodots dīlerim"};
    // A final status closes the request, so it gets no next action.
    const bool closed = finals.contains(s.status);
    const bool meeting = s.contactKind == "Tiksanās";
    const bool offer = s.contactKind == "Piedāvājums";
    // Sales sheets take their number from a running counter.
    m_wSalesSheet->set("NUMURS", nextNumber(m_salesSheetNumber))
        .set("ISPARENT", r.isn)
        .set("ISPARENT_FLAG", "RP")
        .set("ISKLIENT", c.isn)
        .set("ISIZPILDITAJS", agent.isn)
        .set("ISNODALA", r.dept)
        .set("DATUMS", date)
        .set("LAIKS_NO", clock(from))
        .set("LAIKS_LIDZ", clock(to))
        .set("KM", meeting ? 2 * c.distanceKm : 0)
        .set("KONT_VEIDS", s.contactKind)
        .set("KONT_PERSONA", r.person)
        .set("KONT_TALR", r.phone)
        .set("STATUSS", s.status)
        .set("PIEZIMES", contactNote(m_rnd, s.status))
        .set("NOR_STATUS", r.rejected ? QVariant("T") : QVariant());
    if (!closed) {
        m_wSalesSheet->set("NEXT_ACTION", m_rnd.pick(kNextActions))
            .set("NEXT_ACT_DATE", date.addDays(m_rnd.uniform(3, 14)))
            .set("NEXT_ACT_TIME", m_rnd.pick(planTimes()));
    }
    // A follow-up contact refers back to the day of the previous talk.
    if (s.previousDay >= 0) {
        m_wSalesSheet->set("PED_DATUMS", dateOf(s.previousDay))
            .set("PED_PERSONA", r.person)
            .set("PED_PIEZIMES", "Iepriekšējā sarunā klients lūdza laiku pārdomām.");
    }
    // Client interests are filled only on the first contact.
    if (s.first) m_wSalesSheet->set("KL_INTERESES", clientInterests(m_rnd));
    if (offer) {
        // The offer's header and footer lines; a flag of "1" marks the line as highlighted.
        m_wSalesSheet->set("HEADER_1", "CENU PIEDĀVĀJUMS").set("HEADER_1_IZCELT", "1")
            .set("HEADER_2", "Cienījamais(-ā) " + r.person + '!').set("HEADER_2_IZCELT", "0")
            .set("HEADER_3", "Pateicamies par interesi. Piedāvājam:").set("HEADER_3_IZCELT", "0")
            .set("FOOTER_1", "Cenas norādītas EUR bez PVN.").set("FOOTER_1_IZCELT", "0")
            .set("FOOTER_2", "Piedāvājums derīgs 30 dienas.").set("FOOTER_2_IZCELT", "0")
            .set("FOOTER_3", agent.name + ", " + agent.mail).set("FOOTER_3_IZCELT", "1");
    }
    const int isn = m_wSalesSheet->insert();
    // Offer lines are linked to the sheet through ISRIZP, the sales counterpart of the service
    // sheet's ISSIZP.
    if (offer) {
        for (const DemoPart& line : r.lines) {
            const DemoGoods& g = m_goods[std::size_t(line.goods)];
            m_wDetail->set("ISRIZP", isn).set("ISPRECE", g.isn).set("TEXT", g.name).set("CENA", g.price)
                .set("SKAITS", line.quantity).set("IZCELT", "0").insert();
        }
    }
    // A won sale becomes a customer order of the warehouse.
    if (s.status == "Noslēgts līgums" || s.status == "Ir izpildīts.") {
        // The order carries the request's number, department, requesting agent and date, not those
        // of this contact.
        const int order = m_wOrder->set("NR_PAVADZ", r.number).set("ISNODALA", r.dept)
                              .set("ISAGENTS", m_agents[std::size_t(r.requester)].isn).set("DATUMS", r.date)
                              .set("ISKLIENT", c.isn).insert();
        for (const DemoPart& line : r.lines) {
            const DemoGoods& g = m_goods[std::size_t(line.goods)];
            // Lines are priced in lats at rate 1.0, without the 18 % tax.
            m_wOrderLine->set("ISPASPAV", order).set("ISPRECE", g.isn).set("VALUTA", "Ls").set("VAL_KURSS", 1.0)
                .set("CENA", g.price * 0.8474576271186441).set("DAUDZUMS", line.quantity).set("NODOKLIS", 18.0)
                .set("ATLAIDE", 0.0).insert();
        }
    }
}

}  // namespace dx::tools
