#pragma once

namespace quilhost {

/// Host calls that a test can make fail on purpose.
enum class HostCall {
  OutputArrayValue,  // MDataBlock::outputArrayValue on the named attribute
  InputArrayValue,   // MDataBlock::inputArrayValue on the named attribute
  JumpToElement,     // MArrayDataHandle::jumpToElement on the named attribute
  IsConnected,       // MPlug::isConnected on the named attribute
  ExecuteCommand,    // MGlobal::executeCommand (attribute name unused)
  RegisterNode,      // MFnPlugin::registerNode
  DeregisterNode     // MFnPlugin::deregisterNode
};

}  // namespace quilhost
