"""An independent Modbus TCP server (pymodbus) for interoperability tests.

usage: mbap_server.py PORT UNIT
Holding registers 0..1999 start at 0, except 100 = 4321 and 257 = 21. Prints "ready" when listening.
"""
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartTcpServer


def main():
    port, unit = int(sys.argv[1]), int(sys.argv[2])
    values = [0] * 2000
    values[100] = 4321
    values[257] = 21
    store = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, values), zero_mode=True)
    context = ModbusServerContext(slaves={unit: store}, single=False)
    print("ready", flush=True)
    StartTcpServer(context=context, address=("127.0.0.1", port))


if __name__ == "__main__":
    main()
