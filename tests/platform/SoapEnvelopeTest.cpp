// Reading service descriptions and the request and answer envelopes.
#include <gtest/gtest.h>

#include <QVariant>

#include <pugixml.hpp>

#include "platform/soap/Envelope.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/Wsdl.h"

namespace {

// A description written the way other toolkits write them: other prefixes, the
// WSDL namespace as default, a SOAP 1.2 port listed before the SOAP 1.1 one.
const char kDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:w="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:w12="http://schemas.xmlsoap.org/wsdl/soap12/" xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:me="urn:example:pics" targetNamespace="urn:example:pics">
  <types>
    <xs:schema elementFormDefault="qualified" targetNamespace="urn:example:pics">
      <xs:element name="Upload"><xs:complexType><xs:sequence>
        <xs:element name="user" type="xs:string"/>
        <xs:element name="data" type="xs:base64Binary"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="UploadResponse"><xs:complexType><xs:sequence>
        <xs:element name="UploadResult" type="xs:string"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="Ping"><xs:complexType/></xs:element>
      <xs:element name="PingResponse"><xs:complexType/></xs:element>
    </xs:schema>
  </types>
  <message name="UploadIn"><part name="parameters" element="me:Upload"/></message>
  <message name="UploadOut"><part name="parameters" element="me:UploadResponse"/></message>
  <message name="PingIn"><part name="parameters" element="me:Ping"/></message>
  <message name="PingOut"><part name="parameters" element="me:PingResponse"/></message>
  <portType name="PicsPort">
    <operation name="Upload"><input message="me:UploadIn"/><output message="me:UploadOut"/></operation>
    <operation name="Ping"><input message="me:PingIn"/><output message="me:PingOut"/></operation>
  </portType>
  <binding name="Pics12" type="me:PicsPort"><w12:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Upload"><w12:operation soapAction="urn:wrong"/></operation>
  </binding>
  <binding name="Pics11" type="me:PicsPort"><w:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Upload"><w:operation soapAction="urn:example:pics/Upload"/>
      <input><w:body use="literal"/></input><output><w:body use="literal"/></output></operation>
    <operation name="Ping"><w:operation soapAction="urn:example:pics/Ping"/></operation>
  </binding>
  <service name="Pics">
    <port name="Pics12" binding="me:Pics12"><w12:address location="http://wrong.example/12"/></port>
    <port name="Pics11" binding="me:Pics11"><w:address location="http://img1.velmora.localhost:8710/services/pics.asmx"/></port>
  </service>
</definitions>)";

Soap::Description parsed()
{
    Soap::Description d;
    QString reason;
    EXPECT_TRUE(Soap::parseWsdl(kDescription, d, reason)) << reason.toStdString();
    return d;
}

TEST(Wsdl, ReadsTheSoap11PortAndTheParametersInOrder)
{
    const Soap::Description d = parsed();
    EXPECT_EQ(d.endpoint, "http://img1.velmora.localhost:8710/services/pics.asmx");
    ASSERT_TRUE(d.operations.contains("Upload"));
    const Soap::Operation& up = d.operations.value("Upload");
    EXPECT_EQ(up.soapAction, "urn:example:pics/Upload");
    EXPECT_EQ(up.requestElement, "Upload");
    EXPECT_EQ(up.namespaceUri, "urn:example:pics");
    ASSERT_EQ(up.parameters.size(), 2);
    EXPECT_EQ(up.parameters[0].name, "user");
    EXPECT_FALSE(up.parameters[0].bytes);
    EXPECT_EQ(up.parameters[1].name, "data");
    EXPECT_TRUE(up.parameters[1].bytes);
    EXPECT_TRUE(d.operations.value("Ping").parameters.isEmpty());
}

TEST(Wsdl, RefusesWhatIsNotADescription)
{
    const char* bad[] = {
        "",
        "<html><body>Server Error</body></html>",
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><service name=\"x\"/></definitions>",  // no port
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"",  // cut short
    };
    for (const char* text : bad) {
        Soap::Description d;
        QString reason;
        EXPECT_FALSE(Soap::parseWsdl(text, d, reason)) << text;
        EXPECT_FALSE(reason.isEmpty());
    }
}

TEST(Envelope, RequestNamesTheParametersAndCarriesBytesAsBase64)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    QByteArray envelope;
    QString reason;
    const QByteArray bytes("\x00\x01\xff<&>", 6);
    ASSERT_TRUE(Soap::buildRequest(up, {QStringLiteral("张三 <a&b>\rx"), bytes}, envelope, reason));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(envelope.constData(), size_t(envelope.size()), Soap::kParseFlags));
    pugi::xml_node body = Soap::child(doc.document_element(), Soap::kEnvelopeNs, "Body");
    pugi::xml_node call = body.first_child();
    ASSERT_TRUE(Soap::isElement(call, "urn:example:pics", "Upload"));
    ASSERT_TRUE(Soap::isElement(call.child("user"), "urn:example:pics", "user"));
    EXPECT_EQ(Soap::textOf(call.child("user")), QStringLiteral("张三 <a&b>\rx"));  // CR survives the round trip
    EXPECT_EQ(QByteArray::fromBase64(call.child("data").child_value()), bytes);
}

TEST(Envelope, TooManyArgumentsAreRefused)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    QByteArray envelope;
    QString reason;
    EXPECT_FALSE(Soap::buildRequest(up, {QString("a"), QByteArray("b"), QString("c")}, envelope, reason));
    EXPECT_TRUE(reason.contains("Upload"));
}

TEST(Envelope, AnswersResultsFaultsAndUnreadableTexts)
{
    struct Case {
        const char* body;
        Soap::Answer::Kind kind;
        QString text;
    };
    const QString env = QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>%1</s:Body></s:Envelope>");
    const QByteArray ok = env.arg("<R xmlns=\"urn:x\"><RResult>OK_0001_a{/F}&amp;x_;\r</RResult></R>").toUtf8();
    const QByteArray empty = env.arg("<R xmlns=\"urn:x\"/>").toUtf8();
    const QByteArray fault =
        env.arg("<s:Fault><faultcode>s:Server</faultcode><faultstring>disk full</faultstring></s:Fault>").toUtf8();
    const Case cases[] = {
        {ok.constData(), Soap::Answer::Kind::Result, QStringLiteral("OK_0001_a{/F}&x_;\r")},
        {empty.constData(), Soap::Answer::Kind::Result, QString()},
        {fault.constData(), Soap::Answer::Kind::Fault, QStringLiteral("disk full")},
        {"<html><body>Error</body></html>", Soap::Answer::Kind::Unreadable, {}},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Bo", Soap::Answer::Kind::Unreadable, {}},
        {"", Soap::Answer::Kind::Unreadable, {}},
    };
    for (const Case& c : cases) {
        const Soap::Answer a = Soap::readAnswer(c.body);
        EXPECT_EQ(a.kind, c.kind) << c.body;
        if (c.kind != Soap::Answer::Kind::Unreadable) {
            EXPECT_EQ(a.text, c.text) << c.body;
        }
    }
}

}  // namespace
