#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "settings/SettingsStore.h"

namespace dx::settings {

/// Rules for ChoiceTable::Int.
namespace rules {
/// The stored value as it is (-1 when missing).
inline std::optional<int> AsStored(int v) { return v; }
/// An item of a list of `count` items: in range, else -1 (none chosen).
inline auto ItemOrNone(int first, int last) {
    return [first, last](int v) -> std::optional<int> { return v >= first && v <= last ? v : -1; };
}
/// An item in range, else the default stays.
inline auto ItemOrDefault(int first, int last) {
    return [first, last](int v) -> std::optional<int> {
        return v >= first && v <= last ? std::optional<int>(v) : std::nullopt;
    };
}
}  // namespace rules

/// How the choices of a dialog (a filter, a selection) are kept in one
/// section of the settings store: one row per choice with its value name,
/// how to read it from and write it into the choices' struct `T`, and the
/// rule that takes a stored value back. Store() writes every row; Restore()
/// reads every row over a struct that already holds the defaults, so a
/// missing or unusable stored value leaves the default in place.
template <class T>
class ChoiceTable {
public:
    /// A stored integer taken back, or nothing to keep the default.
    using IntRule = std::function<std::optional<int>(int stored)>;
    /// A stored text taken back, or nothing to keep the default.
    using TextRule = std::function<std::optional<QString>(const QString& stored)>;

    explicit ChoiceTable(QString section) : m_section(std::move(section)) {}

    /// An integer choice (a radio item, a count). Missing values read as -1
    /// before the rule sees them.
    ChoiceTable& Int(const char* name, std::function<int(const T&)> get,
                     std::function<void(T&, int)> set, IntRule rule) {
        m_rows.push_back({name,
                          [get, name = QString(name)](const T& t, const QString& s) {
                              WriteSettingInt(get(t), name, s);
                          },
                          [set, rule, name = QString(name)](T& t, const QString& s) {
                              if (const auto v = rule(ReadSettingInt(name, s))) set(t, *v);
                          }});
        return *this;
    }
    /// A key of the database held in a member (a chosen agent, client,
    /// kind): kept for the database the program works on
    /// (DatabaseSection); a missing or unusable one reads as `none` (-1 or
    /// 0, as the member means "none chosen").
    ChoiceTable& Key(const char* name, int T::*member, int none = -1) {
        m_rows.push_back({name,
                          [member, name = QString(name)](const T& t, const QString& s) {
                              WriteSettingInt(t.*member, name, DatabaseSection(s));
                          },
                          [member, none, name = QString(name)](T& t, const QString& s) {
                              const int v = ReadSettingInt(name, DatabaseSection(s));
                              t.*member = v > 0 ? v : none;
                          }});
        return *this;
    }
    /// A tick box that selects by a key (`key`, whose row comes before this
    /// one): kept beside its key, for the same database, so that another
    /// database never finds the box ticked over a key it does not have.
    /// Ticked only when stored as 1 and the key is chosen.
    ChoiceTable& KeyFlag(const char* name, bool T::*member, int T::*key) {
        m_rows.push_back({name,
                          [member, name = QString(name)](const T& t, const QString& s) {
                              WriteSettingInt(t.*member ? 1 : 0, name, DatabaseSection(s));
                          },
                          [member, key, name = QString(name)](T& t, const QString& s) {
                              t.*member =
                                  ReadSettingInt(name, DatabaseSection(s)) == 1 && t.*key > 0;
                          }});
        return *this;
    }
    /// The shown name of a chosen key (a report's heading): kept beside the
    /// key, for the same database.
    ChoiceTable& KeyName(const char* name, QString T::*member) {
        m_rows.push_back({name,
                          [member, name = QString(name)](const T& t, const QString& s) {
                              WriteSettingString(t.*member, name, DatabaseSection(s));
                          },
                          [member, name = QString(name)](T& t, const QString& s) {
                              t.*member = ReadSettingString(name, DatabaseSection(s));
                          }});
        return *this;
    }
    /// An integer choice held in a member.
    ChoiceTable& Int(const char* name, int T::*member, IntRule rule) {
        return Int(
            name, [member](const T& t) { return t.*member; },
            [member](T& t, int v) { t.*member = v; }, std::move(rule));
    }
    /// A text choice held in a member, taken back as stored.
    ChoiceTable& Text(const char* name, QString T::*member) {
        return Text(
            name, [member](const T& t) { return t.*member; },
            [member](T& t, const QString& v) { t.*member = v; },
            [](const QString& v) { return std::optional<QString>(v); });
    }
    /// A tick box stored as 1 or 0; only a stored 1 ticks it.
    ChoiceTable& Flag(const char* name, bool T::*member) {
        return Int(
            name, [member](const T& t) { return t.*member ? 1 : 0; },
            [member](T& t, int) { t.*member = true; },
            [](int v) { return v == 1 ? std::optional<int>(1) : std::nullopt; });
    }
    /// A date stored as "dd.mm.yyyy"; a missing or unreadable one keeps the
    /// default.
    ChoiceTable& Date(const char* name, QDate T::*member) {
        return Text(
            name, [member](const T& t) { return (t.*member).toString(kDateFormat); },
            [member](T& t, const QString& v) { t.*member = QDate::fromString(v, kDateFormat); },
            [](const QString& v) {
                return QDate::fromString(v, kDateFormat).isValid() ? std::optional<QString>(v)
                                                                   : std::nullopt;
            });
    }
    /// A text choice.
    ChoiceTable& Text(const char* name, std::function<QString(const T&)> get,
                      std::function<void(T&, const QString&)> set, TextRule rule) {
        m_rows.push_back({name,
                          [get, name = QString(name)](const T& t, const QString& s) {
                              WriteSettingString(get(t), name, s);
                          },
                          [set, rule, name = QString(name)](T& t, const QString& s) {
                              if (const auto v = rule(ReadSettingString(name, s))) set(t, *v);
                          }});
        return *this;
    }

    void Store(const T& choices) const {
        for (const Row& row : m_rows) row.store(choices, m_section);
    }
    void Restore(T& choices) const {
        for (const Row& row : m_rows) row.restore(choices, m_section);
    }
    /// The stored choices read over `defaults` (what a first start shows).
    T Restored(T defaults) const {
        Restore(defaults);
        return defaults;
    }
    /// The value names, in order.
    QStringList Names() const {
        QStringList names;
        for (const Row& row : m_rows) names << row.name;
        return names;
    }

    static constexpr const char* kDateFormat = "dd.MM.yyyy";

private:
    struct Row {
        QString name;
        std::function<void(const T&, const QString&)> store;
        std::function<void(T&, const QString&)> restore;
    };
    QString m_section;
    std::vector<Row> m_rows;
};

}  // namespace dx::settings
