/*
 * Maps a seven-digit mobile number to an SMS-by-mail address. The number's two-digit prefix picks
 * an operator group, the group picks one of the two gateway domains, and the address is "371", the
 * number and that domain. AddSmsRecipient adds only addresses SmsAddress could make, and
 * ConfiguredSmsGateways reads both domains from the settings store, trimmed.
 */
#include "mail/Sms.h"

#include "settings/SettingsStore.h"

namespace dx::mail {
namespace {

// Operator group of a number's two-digit prefix, -1 when unknown.
int operatorGroup(int prefix) {
    // Groups 0 and 2 both use gateway A, and group 1 uses gateway B; any other prefix, for example
    // 29, gives -1.
    switch (prefix) {
        case 59: case 60: case 67: case 68: case 95: case 96: case 97: case 98: return 1;
        case 62: return 2;
        case 63: case 64: case 65: case 91: case 92: case 93: case 94: return 0;
        default: return -1;
    }
}

bool isGatewayDomain(const QString& domain) {
    // One leading "@" followed by at least one character with no further "@", so "@" alone or
    // "@a@b" counts as not set up.
    return domain.size() > 1 && domain.startsWith(QLatin1Char('@')) && !domain.mid(1).contains(QLatin1Char('@'));
}

}  // namespace

QString SmsAddress(const QString& phone, const SmsGateways& gateways) {
    const QString number = phone.trimmed();
    if (number.size() != 7) return kNoSmsAddress;
    for (QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return kNoSmsAddress;
    const int group = operatorGroup(number.left(2).toInt());
    if (group < 0) return kNoSmsAddress;
    const QString domain = (group == 1 ? gateways.gatewayB : gateways.gatewayA).trimmed();
    if (!isGatewayDomain(domain)) return kNoSmsAddress;
    return QStringLiteral("371") + number + domain;
}

bool AddSmsRecipient(QStringList& recipients, const QString& phone, const SmsGateways& gateways) {
    const QString address = SmsAddress(phone, gateways);
    if (address == kNoSmsAddress) return false;
    recipients << address;
    return true;
}

SmsGateways ConfiguredSmsGateways() {
    return {settings::ReadSettingString("GatewayA", "Sms").trimmed(),
            settings::ReadSettingString("GatewayB", "Sms").trimmed()};
}

}  // namespace dx::mail
