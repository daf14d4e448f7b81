/*
 * Builds the two XML texts of a SOAP exchange by joining fixed pieces around one value from the
 * caller: the service's address in the description, the result text in the answer. The two texts
 * have to agree on the namespace urn:test and on the element names PingResponse and PingResult, so
 * a change to one needs the same change in the other. Neither function keeps any state.
 */
#pragma once
// A service description with one operation, Ping(user) -> PingResult, and its
// answer envelope, for tests that serve them from a scripted server.
#include <QByteArray>

namespace SoapFixtures {

// The description, naming `endpoint` as the service's address.
inline QByteArray description(const QByteArray& endpoint)
{
    // The first piece ends with the opening quote of the location attribute and the last begins
    // with its closing quote. The endpoint goes in between unescaped, so it must already be valid
    // inside an XML attribute.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:s="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:test" targetNamespace="urn:test">
  <wsdl:types><s:schema elementFormDefault="qualified" targetNamespace="urn:test">
    <s:element name="Ping"><s:complexType><s:sequence><s:element name="user" type="s:string"/></s:sequence></s:complexType></s:element>
    <s:element name="PingResponse"><s:complexType><s:sequence><s:element name="PingResult" type="s:string"/></s:sequence></s:complexType></s:element>
  </s:schema></wsdl:types>
  <wsdl:message name="PingIn"><wsdl:part name="parameters" element="tns:Ping"/></wsdl:message>
  <wsdl:message name="PingOut"><wsdl:part name="parameters" element="tns:PingResponse"/></wsdl:message>
  <wsdl:portType name="P"><wsdl:operation name="Ping"><wsdl:input message="tns:PingIn"/><wsdl:output message="tns:PingOut"/></wsdl:operation></wsdl:portType>
  <wsdl:binding name="B" type="tns:P"><soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <wsdl:operation name="Ping"><soap:operation soapAction="urn:test/Ping"/>
      <wsdl:input><soap:body use="literal"/></wsdl:input><wsdl:output><soap:body use="literal"/></wsdl:output></wsdl:operation>
  </wsdl:binding>
  <wsdl:service name="S"><wsdl:port name="B" binding="tns:B"><soap:address location=")" +
           endpoint + R"("/></wsdl:port></wsdl:service>
</wsdl:definitions>)";
}

// The answer envelope carrying `text`.
inline QByteArray answer(const QByteArray& text)
{
    // PingResult inherits the default namespace set on PingResponse, which the description's
    // elementFormDefault="qualified" asks for. The text is not escaped, so a "<" or "&" in it has
    // to come as an entity.
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
           R"(<soap:Body><PingResponse xmlns="urn:test"><PingResult>)" +
           text + "</PingResult></PingResponse></soap:Body></soap:Envelope>";
}

}  // namespace SoapFixtures
