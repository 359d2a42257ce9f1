/*
 * Keeps each FBO in an alias map, which does the deleting, and records every add in two parallel
 * lists. addFBO keeps the three in step; lookups by alias read the map, those by index the lists.
 * clearDirtyFBOs walks the map, so repeated adds of an alias cause no extra clears.
 */
#include "zazever/gl/DataFBOPool.h"

#include "zazever/gl/FBO.h"

#include <iostream>

DataFBOPool::DataFBOPool() = default;

DataFBOPool::~DataFBOPool()
{
    for (auto& entry : m_fbos)
        delete entry.second;
}

bool DataFBOPool::fboExists(const std::string& alias) const
{
    return m_fbos.count(alias) != 0;
}

FBO* DataFBOPool::getFBO(const std::string& alias) const
{
    auto it = m_fbos.find(alias);
    if (it == m_fbos.end()) {
        std::cout << "FBO::getFBO(" << alias << ") cannot find the requested VBO" << std::endl;
        return nullptr;
    }
    return it->second;
}

void DataFBOPool::addFBO(const std::string& alias, FBO* fbo)
{
    FBO*& slot = m_fbos[alias];
    if (slot != fbo && slot != nullptr) {
        // Redirect the list places before the delete, or getFBOByIndex would hand out a freed
        // pointer.
        for (FBO*& listed : m_fboList) {
            if (listed == slot)
                listed = fbo;
        }
        delete slot;
    }
    slot = fbo;
    m_fboList.push_back(fbo);
    m_nameList.push_back(alias);
}

void DataFBOPool::clearDirtyFBOs()
{
    for (auto& entry : m_fbos) {
        if (FBO::isDirty(entry.second))
            entry.second->bindAndClear();
    }
    FBO::bind(nullptr);
}

FBO* DataFBOPool::getFBOByIndex(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_fboList.size()))
        return nullptr;
    return m_fboList[i];
}

std::string DataFBOPool::getNameByIndex(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_nameList.size()))
        return "";
    return m_nameList[i];
}

int DataFBOPool::size() const
{
    // Counts aliases, not adds: one alias added twice gives size 1 while indices 0 and 1 are both
    // valid.
    return static_cast<int>(m_fbos.size());
}

std::string DataFBOPool::toString() const
{
    std::string s = "FBOPool {\n";
    for (const auto& entry : m_fbos)
        s += "  " + entry.first + " = " + FBO::toString(entry.second) + "\n";
    return s + "}\n";
}
