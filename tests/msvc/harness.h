// A small check harness for the freestanding host: every failed check is printed with its line, and
// the program ends with "N passed, N failed". Calls into the component go through CALL, which also
// checks that the stack pointer is the same after the call as before it (every operation pops its own
// arguments) and restores it, so one wrong pop is reported instead of corrupting the host's frame.
#pragma once

#include <stdint.h>

#include "freestanding_system.h"

void Print(const char* text);
void PrintInt(long long value);
void PrintHex(uint32_t value);
void PrintBytes(const char* bytes, int length); // printable ASCII as is, other bytes as \xNN

// Records one check; prints it when it failed. Returns ok.
bool Check(bool ok, int line, const char* what);
bool CheckInt(long long got, long long want, int line, const char* what);
bool CheckBytes(const char* got, int gotLength, const char* want, int wantLength, int line, const char* what);
int PassedChecks();
int FailedChecks();

#define CHECK(cond) Check((cond), __LINE__, #cond)
#define CHECK_EQ(got, want) CheckInt((got), (want), __LINE__, #got " == " #want)

// The stack pointer around the last measured call (global, so the values survive a wrong pop).
extern "C" volatile uint32_t g_espBefore, g_espAfter;

// Runs statement with the stack pointer read just before and just after it, then puts the stack
// pointer back where it was.
#define MEASURE_STACK(statement)                                                                                       \
    do {                                                                                                               \
        __asm__ volatile("movl %%esp, %0" : "=m"(g_espBefore)::"memory");                                              \
        statement;                                                                                                     \
        __asm__ volatile("movl %%esp, %0\n\tmovl %1, %%esp" : "=m"(g_espAfter) : "r"(g_espBefore) : "memory");         \
    } while (0)

// A slot of one of the component's interfaces, named for the report; CALL marks it as reached.
enum SlotInterface { SlotPanelPair, SlotChatPanel, SlotPlayerList, SlotInterfaces };
void MarkSlot(SlotInterface where, const char* slot);
// Checks that every slot of every interface was reached at least once.
void CheckAllSlotsReached();

void CheckStack(int line, const char* what);

// A call into the component through one slot: the slot is marked reached and the stack checked.
#define CALL(where, slot, statement)                                                                                   \
    do {                                                                                                               \
        MarkSlot(where, slot);                                                                                         \
        MEASURE_STACK(statement);                                                                                      \
        CheckStack(__LINE__, #statement);                                                                              \
    } while (0)
