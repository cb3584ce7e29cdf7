// Basic types and limits shared by every module of the interpreter.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "lua/lua.h"

typedef unsigned char lu_byte;
typedef uint32_t lu_int32;
typedef uint32_t lu_hash;
typedef size_t lu_mem;
typedef uint32_t Instruction;

#define MAX_LUMEM (~(lu_mem)0)
#define MAX_INT (INT_MAX - 2)

// Largest block the allocator accepts.
#define MAXBLOCKSIZE 4294967292u

#define cast(t, exp) ((t)(exp))

// Registers a function may use; operands from here up name constants.
#define MAXSTACK 250
#define MAXVARS 200
#define MAXUPVALUES 32
#define MAXPARAMS 100
#define LUA_MAXCALLS 4096
#define LUA_MAXCCALLS 200
#define LUA_MAXPARSERLEVEL 200
#define MAXTAGLOOP 100
#define MINSTRTABSIZE 32
#define LUA_MINBUFFER 32
#define EXTRA_STACK 5
#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)
