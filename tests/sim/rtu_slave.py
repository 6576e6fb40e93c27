"""An independent Modbus RTU slave (pymodbus) for interoperability tests.

usage: rtu_slave.py DEVICE BAUD UNIT
Holding registers 0..1999 start at 0, except 100 = 4321 and 257 = 21; anything above is an
illegal address (exception code 2).
"""
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartSerialServer
from pymodbus.transaction import ModbusRtuFramer


def main():
    device, baud, unit = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    values = [0] * 2000
    values[100] = 4321
    values[257] = 21
    store = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, values), zero_mode=True)
    context = ModbusServerContext(slaves={unit: store}, single=False)
    print("ready", flush=True)
    StartSerialServer(context=context, framer=ModbusRtuFramer, port=device, baudrate=baud,
                      bytesize=8, parity="N", stopbits=2, timeout=0.005)


if __name__ == "__main__":
    main()
