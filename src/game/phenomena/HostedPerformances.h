#pragma once
// The phenomena whose first part belongs to something already on screen: 4 in
// the open bag, 11, 12, 13, 16, 18 and 19 in their location's stage, 14 in the
// location scene's mask. The player checks its host, hands over, waits (not
// busy, so the owner scene runs on and its host can be tapped) and then plays
// its own follow-up. A wrong host is a programming or master-data error and is
// thrown with a developer message.
void registerHostedPerformances();
