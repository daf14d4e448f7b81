#pragma once
// The stand-in's faults and notices switched on from its command line, so that a
// person trying the client by hand sees what the tests see:
//
//   --fault KIND:TARGET[:VALUE[:TIMES|@N,N...]]
//       KIND    wsdl404 | delay | status | truncate | html | refuse | soapfault |
//               lose (the call is carried out, its answer lost) | drop (the
//               answer lost, the call not carried out)
//       TARGET  a service name (wsdl404), a method name (calls) or a path prefix
//               (pages); empty for every request the kind applies to
//       VALUE   delay: milliseconds; status: the HTTP status; refuse: the answer
//               text; soapfault: the fault's text
//       TIMES   how many requests it spoils (default: until the service stops)
//       @N,N... only these requests of each subject, by number from 1
//               ("@3,7": the 3rd and the 7th UploadFile03)
//   --notice ROW[=TEXT]
//       switches system notice ROW (0-4) on, with TEXT or the row's own text
//   --domain NAME:SUB
//       registers SUB as member NAME's website sub-domain
#include <QString>

#include <optional>

#include "localservice/Faults.h"

namespace localservice {

// The fault a --fault value describes, or nothing with `error` set.
std::optional<Fault> ParseFaultOption(const QString& value, QString* error);

struct NoticeOption {
    int row = 0;
    QString text;
};
std::optional<NoticeOption> ParseNoticeOption(const QString& value, QString* error);

struct DomainOption {
    QString member;
    QString sub;  // lower case
};
// A sub-domain is one host label: letters, digits and "-", neither first nor
// last, at most 63 characters; "www" and "site" would not be told from the
// site hosts and are refused.
std::optional<DomainOption> ParseDomainOption(const QString& value, QString* error);

}  // namespace localservice
