#pragma once
// How a failed service call is reported. The description text carries the
// markers callers classify by: "WSDLReader" when the service description could
// not be loaded, "connection time out" when the call got no answer in time.
#include <QString>

#include <exception>
#include <string>

class SoapError : public std::exception {
public:
    enum class Kind { WsdlNotLoadable, TimeOut, Other };

    SoapError(Kind kind, const QString& description, int number = 0)
        : m_kind(kind), m_description(description), m_number(number), m_what(description.toStdString())
    {
    }

    Kind kind() const { return m_kind; }
    // The request may have reached the service and been carried out, but no
    // answer that says how came back: the connection timed out, broke or was
    // refused no answer after the request went, or what came cannot be read.
    // A call that changes something must find out what the service holds
    // before it treats such a failure as "nothing happened".
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    SoapError& withOutcomeUnknown()
    {
        m_outcomeUnknown = true;
        return *this;
    }
    const QString& description() const { return m_description; }
    // The HTTP status when the service answered with an error status, else 0.
    int number() const { return m_number; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_description;
    int m_number;
    bool m_outcomeUnknown = false;
    std::string m_what;
};
