// Reading a service description of 10,000 operations beside parsing the same
// bytes into an XML document alone: as a call reads it (the document and the
// one operation called, here the last one declared) and whole.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "BenchMain.h"
#include "platform/soap/SoapLimits.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/Wsdl.h"

namespace {

// Operations are numbered from zero, so the last is Op9999. The benchmark names spell out 10000,
// so a change here calls for new names as well.
constexpr int kOperations = 10000;

// A description shaped like the service's own: per operation a request and an
// answer element, two messages, a port-type operation and a binding operation,
// each section in declaration order, so that every lookup crosses the document.
QByteArray description(int operations)
{
    // One pass fills four separate buffers, because an operation's pieces belong in different
    // sections; they are joined only in the return statement. Op9999In, for example, ends up
    // behind 19,998 other messages.
    QByteArray types, messages, portType, binding;
    for (int i = 0; i < operations; ++i) {
        // This string ties the sections together: for i = 7 it yields the elements Op7 and
        // Op7Response, the messages Op7In and Op7Out and the action urn:b/Op7. A suffix changed in
        // one section must change wherever it is referred to.
        const QByteArray op = "Op" + QByteArray::number(i);
        types += "<s:element name=\"" + op + "\"><s:complexType><s:sequence>"
                 "<s:element name=\"user\" type=\"s:string\"/><s:element name=\"data\" type=\"s:base64Binary\"/>"
                 "</s:sequence></s:complexType></s:element>"
                 "<s:element name=\"" + op + "Response\"><s:complexType><s:sequence>"
                 "<s:element name=\"" + op + "Result\" type=\"s:string\"/></s:sequence></s:complexType></s:element>";
        messages += "<wsdl:message name=\"" + op + "In\"><wsdl:part name=\"parameters\" element=\"tns:" + op + "\"/></wsdl:message>"
                    "<wsdl:message name=\"" + op + "Out\"><wsdl:part name=\"parameters\" element=\"tns:" + op + "Response\"/></wsdl:message>";
        portType += "<wsdl:operation name=\"" + op + "\"><wsdl:input message=\"tns:" + op + "In\"/>"
                    "<wsdl:output message=\"tns:" + op + "Out\"/></wsdl:operation>";
        binding += "<wsdl:operation name=\"" + op + "\"><soap:operation soapAction=\"urn:b/" + op + "\"/>"
                   "<wsdl:input><soap:body use=\"literal\"/></wsdl:input></wsdl:operation>";
    }
    // The fragments use the prefixes wsdl, soap, s and tns without declaring them, so they resolve
    // only inside this root element. tns must stay bound to the schema's targetNamespace, urn:b,
    // or the message parts would point at elements that do not exist.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
           " xmlns:s=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:b\" targetNamespace=\"urn:b\">"
           "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"urn:b\">" + types + "</s:schema></wsdl:types>"
           + messages + "<wsdl:portType name=\"P\">" + portType + "</wsdl:portType>"
           "<wsdl:binding name=\"B\" type=\"tns:P\"><soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>" + binding
           + "</wsdl:binding><wsdl:service name=\"S\"><wsdl:port name=\"B\" binding=\"tns:B\">"
             "<soap:address location=\"http://web1.velmora.localhost/services/b.asmx\"/></wsdl:port></wsdl:service>"
             "</wsdl:definitions>";
}

const QByteArray& bigDescription()
{
    // Built on the first call and then shared by the three benchmarks. Each fetches it before its
    // loop, so building the text is not timed.
    static const QByteArray bytes = description(kOperations);
    return bytes;
}

void BM_ReadForOneCall_10000Operations(benchmark::State& state)
{
    const QByteArray& xml = bigDescription();
    const QString last = QStringLiteral("Op%1").arg(kOperations - 1);
    for (auto _ : state) {
        // Declared inside the loop so that each iteration loads from nothing, and the document's
        // destruction is part of the time.
        Soap::DescriptionDocument document;
        Soap::Operation op;
        QString reason;
        // The short circuit matters: the operation is looked up only once the load has succeeded.
        if (!document.load(xml, reason)
            || document.operation(last, op, reason) != Soap::DescriptionDocument::Lookup::Found) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError(qPrintable(QStringLiteral("not read: ") + reason));
            break;
        }
        benchmark::DoNotOptimize(op);
    }
    // The whole text counts here although one operation is read out, which keeps the throughput
    // comparable with the other two benchmarks.
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_ReadForOneCall_10000Operations)->Unit(benchmark::kMillisecond);

void BM_ParseWsdl_10000Operations(benchmark::State& state)
{
    const QByteArray& xml = bigDescription();
    for (auto _ : state) {
        Soap::Description d;
        QString reason;
        // The count check also turns down a parse that succeeds with too few or too many
        // operations, so a partial reading cannot pass as a fast one.
        if (!Soap::parseWsdl(xml, d, reason) || d.operations.size() != kOperations) {
            state.SkipWithError(qPrintable(QStringLiteral("not read: ") + reason));
            break;
        }
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
    // A plain counter, reported as it stands and not divided by time or iterations.
    state.counters["bytes"] = double(xml.size());
}
BENCHMARK(BM_ParseWsdl_10000Operations)->Unit(benchmark::kMillisecond);

// The reference: the same bytes into a pugixml document, nothing read from it.
void BM_PugixmlLoadOnly_10000Operations(benchmark::State& state)
{
    const QByteArray& xml = bigDescription();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy, so the shared bytes stay intact for the next
        // iteration; the in-place variant would overwrite them.
        benchmark::DoNotOptimize(doc.load_buffer(xml.constData(), size_t(xml.size()), Soap::kParseFlags));
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_PugixmlLoadOnly_10000Operations)->Unit(benchmark::kMillisecond);

}  // namespace

VELMORA_BENCHMARK_MAIN();
