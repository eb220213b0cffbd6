#pragma once

#include <QString>
#include <QStringList>

namespace dx::mail {

/// The two mobile operators' SMS-by-mail gateway domains, each beginning
/// with "@" (for example "@sms.operator.lv"). They belong to the
/// organisation's settings; a caller fills them from there. A gateway left
/// empty (the default) is not set up: numbers of its operators get no SMS
/// address, so no made-up domain ever receives a telephone number.
struct SmsGateways {
    QString gatewayA;  ///< operator groups 0 and 2
    QString gatewayB;  ///< operator group 1
};

/// The gateways as configured in the settings store: section "Sms", values
/// "GatewayA" and "GatewayB" (each a domain beginning with "@"). Until they
/// are set, no SMS address is made.
SmsGateways ConfiguredSmsGateways();

/// What SmsAddress returns for a number it cannot map.
inline const QString kNoSmsAddress = QStringLiteral("0");

/// The SMS-by-mail address of a 7-digit mobile number: "371" + number +
/// the gateway domain of the number's operator, chosen by its first two
/// digits (59, 60, 67, 68, 95-98: gateway B; 62 and 63-65, 91-94: gateway A).
/// Returns kNoSmsAddress ("0") for a number that is not exactly seven digits
/// (blanks around it are ignored), an unknown prefix, or a gateway that is not
/// set up. "0" is never a recipient: see AddSmsRecipient.
QString SmsAddress(const QString& phone, const SmsGateways& gateways);

/// Appends the SMS address of `phone` to `recipients` when there is one;
/// an empty or unmappable number adds nothing, so the rest of the message
/// still goes. Returns whether an address was added.
bool AddSmsRecipient(QStringList& recipients, const QString& phone, const SmsGateways& gateways);

}  // namespace dx::mail
